/*
 * Plays one session from options to exit code. Run opens the devices, then the logs, then the
 * content; if a step fails, its code is returned and neither the loop nor Finish runs. Frame
 * handles one pass: window events, stop conditions, script and bot input, then either a paused
 * tick or a full one followed by level accounting, and it returns false to end the loop. Game
 * events reach OnGameEvent from the running scene, and level results go through Announce. Times
 * that must go on during a pause use playClock.
 */
#include "GameRun.h"

#include "Autoplay.h"
#include "ContentWatch.h"
#include "DebugMenu.h"
#include "EventLog.h"
#include "FrameStats.h"
#include "Game.h"
#include "InputRecorder.h"
#include "LevelResults.h"
#include "Script.h"
#include "WindowPlacement.h"
#include "core/GameEventWatch.h"
#include "core/ReactiveVariable.h"
#include "enemies/EnemyController.h"
#include "gameflow/LevelHandler.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/EngineLog.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "publisher/Analytics.h"

#include <ctime>
#include <iostream>
#include <thread>

#ifndef BOWMAN_VERSION
#define BOWMAN_VERSION "0.0.0"
#endif

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// The scene option wins, then the first scene the content names, then a fixed default. An option
// of "arena" gives "scenes/arena.json". The database must be loaded for the second choice to
// apply.
std::string SceneFileOf(const Options& options, const Content::AssetDatabase& db) {
    if (!options.scene.empty()) return "scenes/" + options.scene + ".json";
    if (!db.firstScene().empty()) return db.firstScene();
    return "scenes/main.json";
}

// A name for an F12 screenshot in the data directory.
fs::path ScreenshotPath() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    try {
        return Storage::PathOf(std::string("screenshot-") + stamp + ".png");
    } catch (const FileError&) {
        return fs::path(std::string("screenshot-") + stamp + ".png");
    }
}

// Where the main camera puts a character's chest, a metre above its feet: x and y in pixels
// from the bottom left, depth in metres in front of the camera (negative behind it).
nlohmann::json ScreenPoint(const Camera& camera, const SceneObject& character) {
    const Vector3 s = camera.WorldToScreenPoint(character.transform().position() + Vector3(0, 1, 0));
    return {{"name", character.name()}, {"x", s.x}, {"y", s.y}, {"depth", s.z}};
}

// The player and every enemy as the frame just drawn shows them, for the screenshot's event.
nlohmann::json OnScreen(const Scene& scene) {
    nlohmann::json out = {{"width", Screen::width()},
                          {"height", Screen::height()},
                          {"player", nullptr},
                          {"enemies", nlohmann::json::array()}};
    const Camera* camera = Camera::main();
    if (!camera) return out;
    if (const SceneObject* player = scene.FindWithTag("Player"))
        out["player"] = ScreenPoint(*camera, *player);
    for (const auto* enemy : scene.FindObjectsOfType<Norvane::Game::Enemy::EnemyController>()) {
        nlohmann::json point = ScreenPoint(*camera, enemy->sceneObject());
        point["dead"] = enemy->IsDead();
        out["enemies"].push_back(std::move(point));
    }
    return out;
}

} // namespace

int RunGame(const Options& options) {
    return GameRun(options).Run();
}

// In _pendingLevel, -1 stands for no request; 0 and above ask for a level, so --level 0 is a real
// request.
GameRun::GameRun(Options options)
    : _options(std::move(options)), _pendingLevel(_options.level.value_or(-1)) {}

// The haptics listener, the game event watch and the queue observer hold this object or pointers
// to what its members own, so they must be gone before the members are. Each removal is guarded,
// since a run that failed early may not have got that far.
GameRun::~GameRun() {
    if (_hapticsListener >= 0) Haptics::RemoveListener(_hapticsListener);
    if (_gameEventsWatched) Norvane::Systems::Core::Events::GameEventWatch::Set(nullptr);
    if (_input) _input->SetQueueObserver({});
}

// Returning false lets a step record its code and stop the chain in Run in one statement.
bool GameRun::Fail(int code) {
    _exitCode = code;
    return false;
}

int GameRun::Run() {
    // The order matters: OpenLogs reads the renderer and audio backend that OpenDevices made, and
    // LoadContent puts its database into the engine and may raise events that the logs should
    // catch.
    if (!OpenDevices() || !OpenLogs() || !LoadContent()) return _exitCode;
    while (Frame()) {
    }
    return Finish();
}

bool GameRun::OpenDevices() {
    // The quit request is application-wide, so one left by an earlier run in this process would
    // end this one in its first Frame.
    Application::ResetQuit();
    if (!_options.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(_options.dataDir, ec);
        if (ec) {
            EngineLog::Error("Cannot create data directory " + _options.dataDir + ": " + ec.message());
            return Fail(1);
        }
        Application::SetPersistentDataPath(_options.dataDir);
    }

    // Without a given seed the clock supplies one, masked to 31 bits so that it is never negative.
    // It is logged and written into recordings, so the run can be repeated.
    _seed = _options.seed
                ? *_options.seed
                : static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff);
    Random::InitState(_seed);

    Lumetta::QuilloSDK::LumettaSDK::Analytics::SetOptedOutForRun(_options.noAnalytics);

    // A headless run opens a window only when a screenshot is wanted, and then a hidden offscreen
    // one.
    const bool wantsGL = !_options.headless || !_options.screenshotFile.empty();
    std::unique_ptr<RenderBackend> renderer;
    if (wantsGL) {
        WindowSettings settings;
        settings.hidden = _options.headless;
        settings.offscreen = _options.headless;
        settings.vsync = !_options.fast;
        settings.portraitArea = true;
        if (!_options.headless) {
            const WindowPlacement placement = LoadPlacement();
            settings.width = placement.width;
            settings.height = placement.height;
            settings.fullscreen = placement.fullscreen;
        }
        _window = Window::Open(settings, _renderError);
        // Failing to get a window or renderer is not fatal: both are dropped, _renderError keeps
        // the reason for the log, and the game plays without drawing.
        if (_window) renderer = CreateGLRenderBackend(*_window, _renderError);
        if (!renderer) _window.reset();
    }

    _stats = std::make_unique<FrameStats>();
    _engine = std::make_unique<Engine>();
    _input = &_engine->AddModule<InputModule>();
    UIModule::Get();
    // PhysicsStart goes in before PhysicsWorld and PhysicsEnd after it, so that their fixed steps
    // bracket the physics step. In another order the measured span would miss physics or take in
    // other work.
    _engine->AddModule<FrameStats::PhysicsStart>(*_stats);
    PhysicsWorld::Get();
    _engine->AddModule<FrameStats::PhysicsEnd>(*_stats);

    std::unique_ptr<AudioBackend> audio;
    if (!_options.audioOut.empty()) {
        std::string error;
        audio = OpenWaveFileOutput(_options.audioOut, error);
        if (!audio) {
            EngineLog::Error("Audio: cannot write " + _options.audioOut + ": " + error);
            return Fail(1);
        }
    } else if (!_options.headless) {
        audio = AudioModule::OpenDefaultOrNull();
    }
    _audio = &_engine->AddModule<AudioModule>(std::move(audio));

    _drawing = renderer != nullptr;
    _render = &_engine->AddModule<RenderModule>(std::move(renderer));
    _render->SetDrawEveryFrame(_drawing && !_options.headless);
    if (!_drawing) Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    return true;
}

bool GameRun::OpenLogs() {
    // The log files open once the devices are known, so that they begin with these lines.
    try {
        const fs::path log = Storage::PathOf("bowman.log");
        // The last run's log is what a player sends after a crash; the run before it may go.
        std::error_code ec;
        // On a first run exists() returns false and leaves ec clear, so there is no rename and no
        // warning.
        if (fs::exists(log, ec)) fs::rename(log, Storage::PathOf("bowman.prev.log"), ec);
        if (ec)
            EngineLog::Warning("The last run's log could not be kept as bowman.prev.log: " + ec.message());
        EngineLog::OpenFile(log.string());
    } catch (const FileError& e) {
        EngineLog::Warning(std::string("No log file in the data directory: ") + e.what());
    }
    if (!_options.logFile.empty() && !EngineLog::OpenFile(_options.logFile)) return Fail(1);
    EngineLog::Info(std::string("Bowman ") + BOWMAN_VERSION + ", seed " + std::to_string(_seed));
    if (_drawing)
        EngineLog::Info("Renderer: " + _render->backend().deviceName() + " through " + _window->driver() +
                        ", " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    else
        EngineLog::Info(std::string("Renderer: none") +
                        (_renderError.empty() ? " (headless)" : " (" + _renderError + ")"));
    EngineLog::Info("Audio: " + std::string(_audio->backend().name()));
    if (!_options.headless && !_drawing)
        EngineLog::Warning("No window could be opened; the game runs without drawing");

    if (!_options.eventsFile.empty()) {
        std::string error;
        // Opened before LoadContent so that channels raised while the scene wakes are recorded.
        _events = EventLog::Open(_options.eventsFile, error);
        if (!_events) {
            EngineLog::Error(error);
            return Fail(1);
        }
        // Every pulse the game plays goes into the event log too; the listener ends with this run.
        EventLog* events = _events.get();
        _hapticsListener =
            Haptics::AddListener([events](const HapticRecord& r) { events->Write("haptic", r.ToJson()); });
    }
    // Shots, deaths and level results go into the event log and the level results.
    _results = std::make_unique<LevelResults>();
    // OnGameEvent uses _results without a test, so the results must exist before the watch is set.
    Norvane::Systems::Core::Events::GameEventWatch::Set(
        [this](std::string_view kind, const nlohmann::json& fields) { OnGameEvent(kind, fields); });
    _gameEventsWatched = true;

    if (!_options.recordFile.empty()) {
        std::string error;
        std::string header = "# Input recorded by bowman " BOWMAN_VERSION
                             "; replay it with --script and --seed " +
                             std::to_string(_seed);
        if (_options.level) header += " --level " + std::to_string(*_options.level);
        // Fast and headless runs advance a fixed step per frame, so their recordings go by frame
        // number and the replay needs --fast too.
        header += _options.fast || _options.headless ? " --fast (it counts frames)\n" : "\n";
        _recorder =
            InputRecorder::Open(_options.recordFile, _options.fast || _options.headless, header, error);
        if (!_recorder) {
            EngineLog::Error(error);
            return Fail(1);
        }
        InputRecorder* recorder = _recorder.get();
        _input->SetQueueObserver([recorder](const PointerEvent* pointer, KeyCode key, bool down, int delay) {
            recorder->Queued(pointer, key, down, delay);
        });
    }
    if (!_options.autoplay.empty()) {
        _bot = std::make_unique<Autoplay>(*Autoplay::SkillFromName(_options.autoplay), _seed);
        // Headless fast autoplay without a limit on frames, seconds or levels plays through the
        // whole catalogue: it ends when each entry is won or given up, or when the bot stalls, and
        // Finish prints the score.
        _catalogueRun =
            _options.headless && _options.fast && !_options.frames && !_options.seconds && !_options.levels;
    }

    if (!_options.scriptFile.empty()) {
        std::vector<std::string> errors;
        std::optional<Script> script = Script::Load(_options.scriptFile, errors);
        if (!script) {
            for (const std::string& e : errors)
                EngineLog::Error(e);
            return Fail(2);
        }
        _script = std::make_unique<Script>(std::move(*script));
    }
    return true;
}

// Used for the first load and by ReloadContent. Faults in the content are logged and loading goes
// on; only a missing scene file makes this return false.
bool GameRun::LoadContent() {
    const fs::path contentDir = ContentDirectory(_options);
    // A reload (--watch) loads into the same, emptied, database.
    auto* loaded = _engine->GetModule<Content::AssetDatabase>();
    if (!loaded) EngineLog::Info("Content: " + contentDir.generic_string());
    auto& db = loaded ? *loaded : _engine->AddModule<Content::AssetDatabase>();
    // The start screen needs the first level and what the scene reaches, not all thirty.
    db.SetBuildTemplatesOnFirstUse(true);
    const size_t loadErrorsBefore = db.errors().size();
    const bool contentOk = db.Load(contentDir);
    for (size_t i = loadErrorsBefore; i < db.errors().size(); ++i)
        EngineLog::Error(db.errors()[i].ToString());
    const std::string sceneFile = SceneFileOf(_options, db);
    if (!fs::exists(contentDir / sceneFile)) {
        EngineLog::Error("No scene " + (contentDir / sceneFile).generic_string());
        return Fail(1);
    }
    const size_t errorsBefore = db.errors().size();
    // The systems may all be ready while the scene wakes.
    if (_options.debugMenu) OpenDebugMenuWhenReady(db);
    db.LoadScene(sceneFile, _engine->scene());
    for (size_t i = errorsBefore; i < db.errors().size(); ++i)
        EngineLog::Error(db.errors()[i].ToString());
    EngineLog::Info(
        "Scene " + sceneFile + ": " + std::to_string(_engine->scene().objectCount()) + " objects" +
        (contentOk && db.errors().size() == errorsBefore ? "" : " (content has faults, see above)"));
    // Only the first load creates the watch. The fixed step is remembered at the same time for
    // ReloadContent to restore, since the running game may change it.
    if (_options.watch && !_watch) {
        _watch = std::make_unique<ContentWatch>(contentDir);
        _fixedDeltaTime = _engine->time().fixedDeltaTime;
        EngineLog::Info("Watching " + contentDir.generic_string() + " for changes");
    }
    return true;
}

// Checks the changed files apart from the running game first; if they have faults, the old scene
// plays on with a message over it. Otherwise everything is torn down and loaded anew, and the
// level comes back through _pendingLevel.
void GameRun::ReloadContent() {
    auto& db = *_engine->GetModule<Content::AssetDatabase>();
    const fs::path contentDir = ContentDirectory(_options);
    const std::string sceneFile = SceneFileOf(_options, db);
    const Content::CheckResult check = Content::CheckContent(contentDir, {sceneFile});
    // Accepted whatever the check found: faulty files are not checked over and over, and the next
    // edit triggers another try.
    _watch->Accept();
    if (!check.ok()) {
        for (const Content::ContentError& e : check.errors)
            EngineLog::Error(e.ToString());
        std::string line = check.errors.front().ToString();
        if (check.errors.size() > 1)
            line += " (and " + std::to_string(check.errors.size() - 1) + " more, see the log)";
        const std::string shown = ShowContentFault(_engine->scene(), line);
        EngineLog::Warning("The changed content has faults; the last good content keeps running");
        if (_events)
            _events->Write("content",
                           {{"result", "fault"}, {"shown", shown}, {"faults", check.errors.size()}});
        return;
    }

    // The level on screen comes back under its number.
    const auto* handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
    const auto* number = db.Find<Norvane::Systems::Core::ReactiveVariables::IntVariable>("CurrentLevel");
    // With no level on screen yet, a request still waiting from --level is carried over instead.
    const int level = handler && handler->GetLevelParent() && number ? number->Value() : _pendingLevel;

    // Nothing of the old content may run on: its routines and tweens go with it, and what it did
    // to the clock is undone.
    _engine->routines().KillAll();
    _engine->tweens().KillAll();
    _engine->scene().Clear();
    db.Unload();
    _engine->time().timeScale = 1.0f;
    _engine->time().fixedDeltaTime = _fixedDeltaTime;
    _pendingLevel = -1;
    if (!LoadContent()) return;
    _pendingLevel = level;
    EngineLog::Info("Content reloaded from " + contentDir.generic_string());
    if (_events) _events->Write("content", {{"result", "reloaded"}, {"level", level}});
}

// --level N: once the level handler has spawned its first level, entry N takes its place.
void GameRun::SpawnRequestedLevel() {
    auto* db = _engine->GetModule<Content::AssetDatabase>();
    auto* handler = db ? db->Find<Norvane::Game::LevelHandler>("LevelHandler") : nullptr;
    if (!handler) {
        EngineLog::Error("--level: the content has no LevelHandler");
        _pendingLevel = -1;
        return;
    }
    // Not ready yet: _pendingLevel stays set, so Frame tries again after the next tick. Without a
    // handler it is cleared instead, which logs the error once.
    if (!handler->IsInitialized()) return;
    handler->SpawnLevel(_pendingLevel);
    _pendingLevel = -1;
}

// Adds the time spent paused to the engine's unscaled time, so time limits, the screenshot time
// and scripts go on during a pause: 10 s of play and 3 s paused read 13.
double GameRun::playClock() const {
    return _engine->time().unscaledTime + _pausedFor;
}

void GameRun::SetPaused(bool pause) {
    _chosenPause = pause;
    ApplyPause();
}

void GameRun::SetFocused(bool focused) {
    _unfocusedPause = !focused;
    ApplyPause();
}

// The game pauses for either reason and resumes only when both are gone. Paused with Escape, then
// switched away from and back, it stays paused, because _chosenPause is still true. A call that
// changes nothing returns early, so the audio backend, the engine and the event log see real
// changes only.
void GameRun::ApplyPause() {
    const bool pause = _chosenPause || _unfocusedPause;
    if (pause == _paused) return;
    _paused = pause;
    _audio->backend().SetPaused(pause);
    Application::SetFocused(!pause);
    _engine->SetApplicationPaused(pause);
    if (_events) _events->Write("pause", {{"paused", pause}});
}

void GameRun::HandleKey(KeyCode key) {
    if (key == KeyCode::Escape) SetPaused(!_chosenPause);
    if (key == KeyCode::F11 && _window && !_options.headless) {
        _window->SetFullscreen(!_window->fullscreen());
        SavePlacement();
    }
    if (key == KeyCode::F12) _render->RequestScreenshot(ScreenshotPath().string());
}

void GameRun::TakePauseRequest() {
    const std::optional<bool> request = Application::TakePauseRequest();
    if (!request) return;
    // A resume the player asks for also ends the pause that losing the focus brought.
    if (!*request) _unfocusedPause = false;
    SetPaused(*request);
}

// A problem in the file is logged and what Load returned is used, while a FileError gives the
// default placement, so the window can open either way.
WindowPlacement GameRun::LoadPlacement() {
    try {
        std::string problem;
        const WindowPlacement p = WindowPlacement::Load(Storage::PathOf(WindowPlacement::FileName), problem);
        if (!problem.empty()) EngineLog::Warning(problem);
        return p;
    } catch (const FileError& e) {
        EngineLog::Warning(std::string("Window placement: ") + e.what());
        return {};
    }
}

void GameRun::SavePlacement() {
    if (!_window || _options.headless) return;
    WindowPlacement p;
    // The windowed size is stored even in fullscreen, so leaving fullscreen in a later run has a
    // size to return to.
    p.width = _window->windowedWidth();
    p.height = _window->windowedHeight();
    p.fullscreen = _window->fullscreen();
    try {
        p.Save(Storage::PathOf(WindowPlacement::FileName));
    } catch (const FileError& e) {
        EngineLog::Warning(std::string("The window's placement could not be kept: ") + e.what());
    }
}

void GameRun::OnGameEvent(std::string_view kind, const nlohmann::json& fields) {
    if (_events) _events->Write(std::string(kind), fields);
    _results->OnGameEvent(kind, fields);
    if (_bot && kind == "shot") _bot->OnShot(fields.contains("target") && !fields["target"].is_null());
}

// Reports one result to each output, then, in a catalogue run, keeps the score. _firstTry holds -1
// for an entry not yet played, 1 for won and 0 for lost at the first attempt, and later attempts
// do not change it; _settled marks entries that need no more play.
void GameRun::Announce(const LevelResult& result) {
    std::cout << result.Line() << std::endl;
    EngineLog::Info(result.Line());
    if (_events) _events->Write("result", result.ToJson());
    if (_observer.result) _observer.result(result);
    ++_levelsDone;
    if (!_catalogueRun) return;
    const size_t entry = static_cast<size_t>(result.entry);
    if (entry >= _firstTry.size()) {
        _firstTry.resize(entry + 1, -1);
        _settled.resize(entry + 1, false);
    }
    const bool won = result.result == "complete";
    if (_firstTry[entry] < 0) _firstTry[entry] = won ? 1 : 0;
    // Loss, loss, win runs 1, 2, 0, so only an unbroken streak reaches MaxFailsInARow.
    _failsInARow = won ? 0 : _failsInARow + 1;
    if (won) _settled[entry] = true;
    if (_failsInARow < MaxFailsInARow) return;
    // No level after this one may count as lost unplayed. The result comes as the retry spawns,
    // so the next entry takes the retry's place before it starts.
    _settled[entry] = true;
    _failsInARow = 0;
    ++_givenUp;
    _pendingLevel = result.level + 1;
    EngineLog::Info("Autoplay moves on from level " + std::to_string(result.level) + " after " +
                    std::to_string(MaxFailsInARow) + " failures in a row");
}

// A stall ends any run. Otherwise a levels option decides alone, and without one only a catalogue
// run can be done.
bool GameRun::LevelsDone() const {
    if (_stalled) return true;
    if (_options.levels) return _levelsDone >= *_options.levels;
    if (!_catalogueRun) return false;
    auto* db = _engine->GetModule<Content::AssetDatabase>();
    const auto* handler = db ? db->Find<Norvane::Game::LevelHandler>("LevelHandler") : nullptr;
    const size_t count = handler ? handler->GetLevels().size() : 0;
    // A table shorter than the catalogue means that some entry has no result yet, and an empty
    // catalogue does not count as finished.
    if (count == 0 || _settled.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!_settled[i]) return false;
    return true;
}

void GameRun::CountLevels() {
    auto* db = _engine->GetModule<Content::AssetDatabase>();
    if (!db) return;
    if (_results->AfterTick(*db, playClock())) {
        if (_bot) _bot->OnLevelSpawned();
        if (_observer.levelSpawned) _observer.levelSpawned();
    }
    if (std::optional<LevelResult> result = _results->TakeResult()) Announce(*result);
    // A bot that gets nowhere in a level (no way past it with its skill) ends the run.
    if (_bot && _results->levelOnScreen() && _results->levelAge(playClock()) > StallSeconds) {
        const LevelResult stalled = _results->Stalled(playClock());
        EngineLog::Warning("Autoplay got nowhere in level " + std::to_string(stalled.level) + " in " +
                           std::to_string(static_cast<int>(StallSeconds)) + " s of play");
        // The stall is announced like a normal result, so it counts and appears in the same
        // outputs; the run then ends at the LevelsDone test of the next Frame.
        Announce(stalled);
        _stalled = true;
    }
}

void GameRun::DeliverScript(int64_t pass) {
    // Set before the bot and script act, so the input they queue is recorded under this pass.
    if (_recorder) _recorder->SetTime(pass, playClock());
    // The bot rests during a pause, but the script goes on, since it may hold the step that
    // resumes the game.
    if (_bot && !_paused) _bot->Update(_engine->scene(), *_input, playClock());
    if (!_script) return;
    _script->Deliver(pass, playClock(), _engine->scene(), *_input,
                     [this](const ScriptStep& step, std::optional<Vector2> point) {
                         // Scripted keys do not come through the window's events, so the game's
                         // own keys, such as Escape for pause, are handled here.
                         if (step.action == ScriptStep::Action::Key ||
                             step.action == ScriptStep::Action::KeyDown)
                             HandleKey(step.key);
                         if (!_events) return;
                         nlohmann::json f = {{"line", step.line}};
                         if (point) f["x"] = point->x, f["y"] = point->y;
                         if (!step.target.empty()) f["target"] = step.target;
                         _events->Write("script", f);
                     });
}

bool GameRun::Frame() {
    // Set up in the first pass rather than in Run's earlier steps, so that loading time is in
    // neither the first delta nor the statistics.
    if (_started == Clock::time_point()) {
        _fixedFrames = _options.fast || _options.headless;
        _paced = !_options.fast && !_options.headless;
        _started = Clock::now();
        _last = _started;
        _screenshotTaken = _options.screenshotFile.empty();
        _screenshotsWritten = _render->screenshotsWritten();
    }

    const auto frameStart = Clock::now();
    if (_recorder) _recorder->SetTime(_framesRun, playClock());
    if (_window) {
        const WindowEvents e = _window->PollEvents(_input);
        if (e.focusLost) SetFocused(false);
        if (e.focusGained) SetFocused(true);
        for (KeyCode k : e.pressed)
            HandleKey(k);
        if (e.quit) return false;
    }
    TakePauseRequest();
    if (Application::quitRequested()) return false;
    if (_options.frames && _framesRun >= *_options.frames) return false;
    if (LevelsDone()) return false;
    // Summed frame times carry rounding error; the tiny margin keeps a sum just short of the limit
    // from costing another frame.
    if (_options.seconds && playClock() + 1e-9 >= *_options.seconds) return false;
    // A headless run with a screenshot and no frame or time limit has nothing more to do once the
    // picture was requested and its pass finished.
    if (_options.headless && _screenshotTaken && !_options.screenshotFile.empty() && !_options.frames &&
        !_options.seconds)
        return false;

    if (_watch && _watch->Changed(Clock::now())) ReloadContent();

    // This pass, counted from 0, paused or not.
    const int64_t pass = _framesRun++;
    if (_paused) {
        // A paused game keeps its window drawn at a low rate; only the UI answers (the pause
        // menu), and nothing else moves.
        DeliverScript(pass);
        _engine->TickPaused();
        // A screenshot falls due while paused too: the pause menu is worth a picture.
        const bool shoot = !_screenshotTaken && playClock() + 1e-9 >= _options.screenshotAt;
        if (shoot) {
            _render->RequestScreenshot(_options.screenshotFile);
            _screenshotTaken = true;
        }
        if ((_window && !_options.headless) || shoot) _render->DrawNow();
        // Unpaced, a paused pass counts as 1/60 s, so 60 passes make a second whatever the
        // machine's speed. Paced, the real length of the pass is added, including the sleep.
        if (!_paced) {
            _pausedFor += 1.0 / 60.0;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            _pausedFor += std::chrono::duration<double>(Clock::now() - frameStart).count();
        }
        // Without this the first frame after the pause would get the whole pause as its delta.
        _last = Clock::now();
        return true;
    }

    DeliverScript(pass);
    if (_paused) return true; // the script paused the game
    if (!_screenshotTaken && playClock() + 1e-9 >= _options.screenshotAt) {
        _render->RequestScreenshot(_options.screenshotFile);
        _screenshotTaken = true;
    }

    // Fast and headless runs step a constant 1/60 s, so game time does not depend on the machine's
    // speed.
    float delta = 1.0f / 60.0f;
    if (!_fixedFrames) {
        delta = std::chrono::duration<float>(frameStart - _last).count();
        _last = frameStart;
    }
    const int64_t drawnBefore = _render->framesDrawn();
    _stats->BeginFrame();
    if (_observer.beforeTick) _observer.beforeTick();
    const auto tickStart = Clock::now();
    _engine->Tick(delta);
    if (_observer.afterTick) _observer.afterTick();
    // After the tick, so the level handler has had its chance to initialise, and before
    // CountLevels, which then sees the replacement level.
    if (_pendingLevel >= 0) SpawnRequestedLevel();
    CountLevels();
    const double tick = std::chrono::duration<double>(Clock::now() - tickStart).count();
    // If this tick drew nothing, the renderer's figure belongs to an earlier frame and is left
    // out.
    _stats->EndFrame(tick, _render->framesDrawn() != drawnBefore ? _render->stats().seconds : 0.0);
    if (_render->screenshotsWritten() != _screenshotsWritten) {
        _screenshotsWritten = _render->screenshotsWritten();
        if (_events) {
            nlohmann::json fields = OnScreen(_engine->scene());
            fields["file"] = _render->lastScreenshot();
            _events->Write("screenshot", std::move(fields));
        }
    }

    if (_paced) {
        const int fps = _fixedFrames ? 60 : Application::isFocused() ? Application::targetFrameRate() : 10;
        // Measured from the frame's start: at 60 frames a second, 5 ms of work leaves about 11.7
        // ms to sleep, and a late frame does not sleep at all.
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    return true;
}

int GameRun::Finish() {
    // Taken before QuitApplication, while the database and scene are still as the last frame left
    // them.
    if (auto* db = _engine->GetModule<Content::AssetDatabase>())
        if (std::optional<LevelResult> last = _results->TakeWaiting(*db)) Announce(*last);
    _engine->QuitApplication();
    SavePlacement();
    if (_options.stats) {
        const double wall = std::chrono::duration<double>(Clock::now() - _started).count();
        std::cout << _stats->Report(wall) << std::flush;
    }
    // Every output asked for must be whole, or the run failed.
    int code = 0;
    if (!_options.screenshotFile.empty() && _render->screenshotsWritten() == 0) {
        EngineLog::Error("No screenshot was written to " + _options.screenshotFile);
        code = 1;
    }
    std::string error;
    if (!_audio->backend().Flush(error)) {
        EngineLog::Error("Audio: " + error);
        code = 1;
    }
    if (_catalogueRun) {
        auto* db = _engine->GetModule<Content::AssetDatabase>();
        const auto* handler = db ? db->Find<Norvane::Game::LevelHandler>("LevelHandler") : nullptr;
        // The total is the whole catalogue, so entries never reached count as not won; the -1 and
        // 0 marks add nothing to the sum.
        const size_t played = handler ? handler->GetLevels().size() : _firstTry.size();
        int won = 0;
        for (int first : _firstTry)
            won += first > 0;
        std::cout << "Autoplay " << _options.autoplay << ": " << won << " of " << played
                  << " levels won first try";
        if (_givenUp > 0) std::cout << ", " << _givenUp << " left after " << MaxFailsInARow << " failures";
        std::cout << std::endl;
        if (_events)
            _events->Write("summary", {{"skill", _options.autoplay},
                                       {"wonFirstTry", won},
                                       {"played", played},
                                       {"givenUp", _givenUp}});
    }
    // Flushed last, after the summary line, and a failure sets the code without skipping the other
    // checks.
    if (_recorder && !_recorder->Flush()) code = 1;
    if (_events && !_events->Flush()) code = 1;
    return code;
}
