#pragma once
// One run of the game in the steps it takes: OpenDevices, OpenLogs, LoadContent, then Frame
// until it says the run is over, then Finish. A step that fails returns false and leaves the
// process exit code in exitCode(); the steps after it must not be called then.
#include "Options.h"
#include "platform/math/Math.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Autoplay;
class ContentWatch;
class EventLog;
class FrameStats;
class InputRecorder;
class LevelResults;
struct LevelResult;
class Script;
struct ScriptStep;
struct WindowPlacement;

namespace Platform {
class AudioModule;
class Engine;
class InputModule;
class RenderModule;
class Window;
enum class KeyCode;
} // namespace Platform

class GameRun {
public:
    // The bot gives up on a level after this much play without a result; the catalogue run
    // moves on to the next entry after this many failures in a row on one, as a player would
    // pick it in the level selector.
    static constexpr double StallSeconds = 300.0;
    static constexpr int MaxFailsInARow = 3;

    // What a benchmark watches of a run: each engine tick, each new level on screen (after the
    // tick that spawned it) and each level result.
    struct Observer {
        std::function<void()> beforeTick;
        std::function<void()> afterTick;
        std::function<void()> levelSpawned;
        std::function<void(const LevelResult&)> result;
    };

    explicit GameRun(Options options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Every step in order; the process exit code.
    int Run();

    // The seed, the window and renderer (unless headless), the engine and its modules, audio.
    bool OpenDevices();
    // The data directory's log, --log, --events (with the haptics feed) and --script.
    bool OpenLogs();
    // The content and the first scene.
    bool LoadContent();
    // One pass of the frame loop: events, stop conditions, script, one tick (or a paused
    // pass). False once the run is over.
    bool Frame();
    // The quit hooks, --stats and the check of the outputs; the process exit code.
    int Finish();

    int exitCode() const { return _exitCode; }
    Platform::Engine& engine() { return *_engine; }
    bool paused() const { return _paused; }
    int64_t framesRun() const { return _framesRun; }
    // The lifecycle pause the player chooses (Escape); it outlasts a loss of focus.
    void SetPaused(bool pause);
    // Losing the window's focus pauses; regaining it ends only that pause.
    void SetFocused(bool focused);
    void SetObserver(Observer observer) { _observer = std::move(observer); }
    // Unscaled game time plus the time spent paused: what scripts, --seconds and --at count.
    double playClock() const;

private:
    using Clock = std::chrono::steady_clock;

    bool Fail(int code);
    void HandleKey(Platform::KeyCode key);
    // The HUD's and the pause menu's requests, through Application.
    void TakePauseRequest();
    // The window's last size and state from the data directory (defaults when damaged), and
    // back there; only a real window's.
    WindowPlacement LoadPlacement();
    void SavePlacement();
    void DeliverScript(int64_t pass);
    void ApplyPause();
    void SpawnRequestedLevel();
    // --watch: the changed content replaces the running one when it checks out, else its first
    // fault is logged and shown on screen over the content that keeps running.
    void ReloadContent();
    void OnGameEvent(std::string_view kind, const nlohmann::json& fields);
    // After each tick: the level results it brought, the bot's stall check and the stop by level.
    void CountLevels();
    void Announce(const LevelResult& result);
    bool LevelsDone() const;

    Options _options;
    int _exitCode = 0;
    int _seed = 0;

    // The window outlives the engine: the renderer in the engine draws into it.
    std::unique_ptr<Platform::Window> _window;
    std::string _renderError;
    std::unique_ptr<FrameStats> _stats;
    std::unique_ptr<Platform::Engine> _engine;
    Platform::InputModule* _input = nullptr;
    Platform::AudioModule* _audio = nullptr;
    Platform::RenderModule* _render = nullptr;
    bool _drawing = false;

    std::unique_ptr<EventLog> _events;
    int _hapticsListener = -1;
    bool _gameEventsWatched = false;
    // The --level entry still to spawn; -1 once spawned, or when none was asked for.
    int _pendingLevel = -1;
    std::unique_ptr<ContentWatch> _watch;
    float _fixedDeltaTime = 0.02f;
    std::unique_ptr<Script> _script;
    std::unique_ptr<Autoplay> _bot;
    std::unique_ptr<InputRecorder> _recorder;
    std::unique_ptr<LevelResults> _results;
    int _levelsDone = 0;
    Observer _observer;
    // The catalogue run (the bot, headless and fast, no stop condition): the first result of
    // each entry, won or not, and the entries done with (won, or failed too often in a row).
    bool _catalogueRun = false;
    std::vector<int> _firstTry; // per entry: -1 unplayed, 0 lost first, 1 won first
    std::vector<bool> _settled;
    int _failsInARow = 0;
    int _givenUp = 0;
    bool _stalled = false;

    bool _fixedFrames = false;
    bool _paced = false;
    Clock::time_point _started;
    Clock::time_point _last;
    // Passes of the frame loop, paused or not: what --frames and frame-timed script steps count.
    int64_t _framesRun = 0;
    bool _paused = false;
    bool _chosenPause = false;
    bool _unfocusedPause = false;
    double _pausedFor = 0.0;
    bool _screenshotTaken = true;
    int _screenshotsWritten = 0;
};
