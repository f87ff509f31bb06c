/*
 * Reads timed input steps from text and plays them into the input module. Load fetches a file's
 * text and passes it to Parse, which returns a script only when no line is at fault. Deliver is
 * then meant to be called frame after frame: it queues the events of each step that has come due
 * and looks up a named target at that moment, since objects move. The done flags live in the
 * steps, so a Script plays through once, and finished() reports when none is left.
 */
#include "Script.h"

#include "platform/engine/Application.h"
#include "platform/log/EngineLog.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Screen.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace Platform;
using Json = nlohmann::json;

// Names are case-sensitive except for single letters: "a" and "A" give the same key, but "escape"
// gives None. "Enter" and "Return" are one key.
KeyCode KeyFromName(std::string_view name) {
    static const std::pair<std::string_view, KeyCode> named[] = {{"Escape", KeyCode::Escape},
                                                                 {"Return", KeyCode::Return},
                                                                 {"Enter", KeyCode::Return},
                                                                 {"Space", KeyCode::Space},
                                                                 {"Backspace", KeyCode::Backspace},
                                                                 {"Tab", KeyCode::Tab},
                                                                 {"Left", KeyCode::LeftArrow},
                                                                 {"Right", KeyCode::RightArrow},
                                                                 {"Up", KeyCode::UpArrow},
                                                                 {"Down", KeyCode::DownArrow},
                                                                 {"F1", KeyCode::F1},
                                                                 {"F12", KeyCode::F12}};
    for (const auto& [n, k] : named)
        if (n == name) return k;
    if (name.size() == 1) {
        const char c = name[0];
        // Counts on the letters, and below on the digits, being consecutive in KeyCode: "C" is A +
        // 2 and "7" is Alpha0 + 7.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return KeyCode::None;
}

namespace {
// A whole number from 0 to `max`; larger ones would wrap when read as a signed number.
bool WholeUpTo(const Json& v, int64_t max) {
    // The JSON parser stores literals without a minus sign as unsigned and negative ones as
    // signed, so -1 reaches the second test and fails there. 1.0 is a float and passes neither.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(max);
    return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= max;
}

// Takes [270, 480] or {"x": 270, "y": 480}. The size must be exactly 2, so a third number or a
// stray member is refused rather than ignored.
std::optional<Vector2> ReadPoint(const Json& j) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return Vector2(j[0].get<float>(), j[1].get<float>());
    if (j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y") && j["x"].is_number() &&
        j["y"].is_number())
        return Vector2(j["x"].get<float>(), j["y"].get<float>());
    return std::nullopt;
}
} // namespace

std::optional<Script> Script::Parse(std::string_view text, const std::string& name,
                                    std::vector<std::string>& errors) {
    Script script;
    script._name = name;
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew, not by whether it is empty.
    const size_t errorsBefore = errors.size();
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file as an editor shows it.
        ++lineNo;
        // getline leaves the "\r" of a Windows line ending in place; listing it here makes such an
        // empty line count as blank.
        const size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        auto fail = [&](const std::string& why) {
            errors.push_back(name + ":" + std::to_string(lineNo) + ": " + why);
        };
        Json j;
        try {
            j = Json::parse(raw);
        } catch (const Json::exception& e) {
            // A parse error, or a number beyond a double's range.
            fail(std::string("not JSON: ") + e.what());
            continue;
        }
        if (!j.is_object()) {
            fail("expected a JSON object");
            continue;
        }
        ScriptStep step;
        step.line = lineNo;
        int actions = 0;
        bool ok = true;
        // Stops at the first fault, so a line adds at most one message. The members come in the
        // order of the JSON object, not of the text, so no branch may rely on another having run
        // before it.
        for (auto it = j.begin(); it != j.end() && ok; ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "at") {
                if (!v.is_number() || v.get<double>() < 0) {
                    fail("\"at\" must be a number of seconds, 0 or more");
                    ok = false;
                } else {
                    step.at = v.get<double>();
                }
            } else if (key == "frame") {
                if (!WholeUpTo(v, std::numeric_limits<int64_t>::max())) {
                    fail("\"frame\" must be a frame number, 0 or more");
                    ok = false;
                } else {
                    step.frame = v.get<int64_t>();
                }
            } else if (key == "pointer") {
                if (!WholeUpTo(v, std::numeric_limits<int>::max())) {
                    fail("\"pointer\" must be a pointer number, 0 or more");
                    ok = false;
                } else {
                    step.pointer = v.get<int>();
                }
            } else if (key == "tap" || key == "down" || key == "move" || key == "up") {
                ++actions;
                step.action = key == "tap"    ? ScriptStep::Action::Tap
                              : key == "down" ? ScriptStep::Action::Down
                              : key == "move" ? ScriptStep::Action::Move
                                              : ScriptStep::Action::Up;
                // An empty name falls through to ReadPoint, which refuses it. A pointer step
                // therefore has either a target or a point, and Deliver can take an empty target
                // to mean that the point is set.
                if (v.is_string() && !v.get<std::string>().empty()) {
                    step.target = v.get<std::string>();
                } else if (auto p = ReadPoint(v)) {
                    step.point = p;
                } else {
                    fail("\"" + key + "\" takes a screen point [x, y] or an object's name");
                    ok = false;
                }
            } else if (key == "key" || key == "keyDown" || key == "keyUp") {
                ++actions;
                step.action = key == "key"       ? ScriptStep::Action::Key
                              : key == "keyDown" ? ScriptStep::Action::KeyDown
                                                 : ScriptStep::Action::KeyUp;
                // A value that is not a string ends as None too, so one check covers both it and
                // an unknown name.
                step.key = v.is_string() ? KeyFromName(v.get<std::string>()) : KeyCode::None;
                if (step.key == KeyCode::None) {
                    fail("unknown key " + v.dump());
                    ok = false;
                }
            } else if (key == "quit") {
                ++actions;
                step.action = ScriptStep::Action::Quit;
            } else {
                fail("unknown key \"" + key + "\"");
                ok = false;
            }
        }
        if (!ok) continue;
        // Equal means both or neither was given. Deliver relies on this: without a frame it reads
        // `at` unchecked.
        if (step.at.has_value() == step.frame.has_value()) {
            fail("give exactly one of \"at\" and \"frame\"");
            continue;
        }
        // The action branches write to the same fields of the step, so {"down": [1, 2], "up": [3,
        // 4]} would keep only one of them; it counts 2 and is refused. A line with only a time
        // counts 0.
        if (actions != 1) {
            fail("give exactly one action (tap, down, move, up, key, keyDown, keyUp or quit)");
            continue;
        }
        script._steps.push_back(step);
    }
    // One bad line withholds the whole script, but only after all lines were read, so the faults
    // of every line are reported together.
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the file");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path serves as the script's name and so begins each message, here and later in Deliver.
    return Parse(text.str(), path, errors);
}

std::optional<Vector2> ScreenPositionOf(const SceneObject& object) {
    // A tap outside the screen meets no widget, not even the input area, and would be lost
    // without a word: an enemy walked or thrown past the edge is not on screen.
    const auto onScreen = [](const Vector3& s) -> std::optional<Vector2> {
        // A depth of 0 or less is behind the camera. The upper bounds are exclusive: on a screen
        // 540 wide, x may be 0 up to just under 540.
        if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x >= static_cast<float>(Screen::width()) ||
            s.y >= static_cast<float>(Screen::height()))
            return std::nullopt;
        return Vector2(s);
    };
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        const auto corners = rect->GetWorldCorners();
        // The midpoint of two opposite corners, which holds for a rotated rectangle too: (0, 0)
        // and (200, 100) give (100, 50).
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        // On a screen-space canvas the corners are already in pixels and need no camera; the depth
        // of 1 is there only to pass the test in onScreen.
        if (canvas && const_cast<Canvas*>(canvas)->rootCanvas().isScreenSpace())
            return onScreen(Vector3(centre.x, centre.y, 1.0f));
        // A canvas placed in the world, or an element without a canvas, is projected like a 3D
        // object.
        if (const Camera* camera = Camera::main()) return onScreen(camera->WorldToScreenPoint(centre));
        return std::nullopt;
    }
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Renderer* renderer = object.GetComponent<Renderer>();
    // An object's position can lie at its edge, such as a figure's feet, where a tap might miss;
    // the middle of the bounds is a better aim.
    const Vector3 world = renderer ? renderer->bounds().center : object.transform().position();
    return onScreen(camera->WorldToScreenPoint(world));
}

// Goes through the steps in file order, not in order of time. Steps that come due in the same call
// fire together, so an earlier line goes first even if its time is later.
void Script::Deliver(int64_t frame, double unscaledTime, Scene& scene, InputModule& input, const Note& note) {
    for (ScriptStep& step : _steps) {
        if (step.done) continue;
        // "At or after" rather than "equal" lets a step fire when its exact frame or time was
        // passed over. The 1e-9 absorbs rounding in a time summed from frames: 1.4999999999 counts
        // as having reached 1.5.
        const bool due = step.frame ? frame >= *step.frame : unscaledTime + 1e-9 >= *step.at;
        if (!due) continue;
        // Set before the target is looked up: a missing or off-screen object is logged once and
        // not tried again, and the script can still finish.
        step.done = true;
        std::optional<Vector2> point = step.point;
        if (!step.target.empty()) {
            const SceneObject* object = scene.Find(step.target);
            if (!object) {
                EngineLog::Error(_name + ":" + std::to_string(step.line) + ": no active object \"" +
                                 step.target + "\"");
                continue;
            }
            point = ScreenPositionOf(*object);
            if (!point) {
                EngineLog::Error(_name + ":" + std::to_string(step.line) + ": \"" + step.target +
                                 "\" is not on screen");
                continue;
            }
        }
        // The pointer cases read `point` unchecked: Parse gave them a point or a target, and a
        // target that yielded no point has already left through `continue`. Key and quit steps
        // leave it empty.
        switch (step.action) {
        case ScriptStep::Action::Tap:
            input.Tap(*point, step.pointer);
            break;
        case ScriptStep::Action::Down:
            input.Push({PointerEvent::Kind::Down, step.pointer, *point, true});
            break;
        case ScriptStep::Action::Move:
            input.Push({PointerEvent::Kind::Move, step.pointer, *point, true});
            break;
        case ScriptStep::Action::Up:
            input.Push({PointerEvent::Kind::Up, step.pointer, *point, true});
            break;
        // Press and release are queued in one call, in that order; a key held for a while takes
        // separate keyDown and keyUp steps.
        case ScriptStep::Action::Key:
            input.PushKey(step.key, true);
            input.PushKey(step.key, false);
            break;
        case ScriptStep::Action::KeyDown:
            input.PushKey(step.key, true);
            break;
        case ScriptStep::Action::KeyUp:
            input.PushKey(step.key, false);
            break;
        case ScriptStep::Action::Quit:
            Application::Quit();
            break;
        }
        // A step whose target failed never gets here, so `note` does not hear of it.
        if (note) note(step, point);
    }
}

// A script without steps, such as a file of comments, is finished from the start.
bool Script::finished() const {
    for (const ScriptStep& s : _steps)
        if (!s.done) return false;
    return true;
}
