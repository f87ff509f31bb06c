#pragma once
// A --script file: timed pointer and key events, one JSON object a line (blank lines and lines
// starting with # are skipped). Each names when it happens, by seconds of unscaled time ("at")
// or by frame ("frame"), and one action:
//   {"at": 1.5, "tap": [270, 480]}                 a press and, one frame later, its release
//   {"at": 2.0, "tap": "Canvas/Start/Button"}      at a named object's position on screen
//   {"frame": 90, "down": [100, 200], "pointer": 1}   also "move" and "up"
//   {"at": 3.0, "key": "Escape"}                   pressed and released; "keyDown"/"keyUp"
//   {"at": 9.0, "quit": true}
// Screen points are pixels from the bottom-left corner. A named object is found as
// Scene::Find finds it; a UI element's point is the middle of its rectangle, another object's
// the middle of its renderer's bounds (or its position) as the main camera sees it.
#include "platform/math/Math.h"
#include "platform/window/Input.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Scene;
class SceneObject;
} // namespace Platform

struct ScriptStep {
    enum class Action { Tap, Down, Move, Up, Key, KeyDown, KeyUp, Quit };
    int line = 0;
    std::optional<double> at;
    std::optional<int64_t> frame;
    Action action = Action::Tap;
    std::optional<Platform::Vector2> point;
    std::string target;
    int pointer = 0;
    Platform::KeyCode key = Platform::KeyCode::None;
    bool done = false;
};

// Where a scene object shows on screen, in pixels; nothing when it is behind the camera, past
// the screen's edges, or there is no main camera for a 3D object.
std::optional<Platform::Vector2> ScreenPositionOf(const Platform::SceneObject& object);

class Script {
public:
    // Every fault is added to `errors` as "file:line: reason"; nothing is returned then.
    static std::optional<Script> Parse(std::string_view text, const std::string& name,
                                       std::vector<std::string>& errors);
    static std::optional<Script> Load(const std::string& path, std::vector<std::string>& errors);

    // Queues the steps that are due before frame `frame` at `unscaledTime`, in file order.
    // `note` hears each step as it fires (for the event log), with the point it used.
    using Note = std::function<void(const ScriptStep&, std::optional<Platform::Vector2>)>;
    void Deliver(int64_t frame, double unscaledTime, Platform::Scene& scene, Platform::InputModule& input,
                 const Note& note = {});
    bool finished() const;
    const std::vector<ScriptStep>& steps() const { return _steps; }
    const std::string& name() const { return _name; }

private:
    std::string _name;
    std::vector<ScriptStep> _steps;
};

// "Escape", "F12", "Space", "A".."Z", "0".."9"...; None when unknown.
Platform::KeyCode KeyFromName(std::string_view name);
