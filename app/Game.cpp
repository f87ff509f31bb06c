#include "Game.h"

#include "EventLog.h"
#include "FrameStats.h"
#include "Script.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/AssetDatabase.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/EngineLog.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIModule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#ifndef BOWMAN_DEFAULT_CONTENT_DIR
#define BOWMAN_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef BOWMAN_VERSION
#define BOWMAN_VERSION "0.0.0"
#endif

using namespace Platform;
namespace fs = std::filesystem;

fs::path ContentDirectory(const Options& options) {
    return options.contentDir.empty() ? fs::path(BOWMAN_DEFAULT_CONTENT_DIR) : fs::path(options.contentDir);
}

namespace {

// Scene files of scenes/, as content names them ("scenes/main.json"), sorted.
std::vector<std::string> SceneFiles(const fs::path& contentDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir / "scenes", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back("scenes/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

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

} // namespace

int CheckContentCommand(const Options& options) {
    const fs::path dir = ContentDirectory(options);
    Engine engine;
    Content::AssetDatabase db(false);
    db.Load(dir);
    const std::vector<std::string> scenes = SceneFiles(dir);
    for (const std::string& file : scenes) {
        Scene scene;
        db.LoadScene(file, scene, false);
        scene.Clear();
    }
    for (const Content::ContentError& e : db.errors())
        std::cerr << e.ToString() << "\n";
    Content::CheckResult result;
    result.errors = db.errors();
    result.assets = db.assetCount();
    result.templates = db.templateCount();
    result.nodes = db.nodeCount();
    if (result.ok()) {
        std::cout << result.Summary() << ", " << scenes.size() << " scenes\n";
        return 0;
    }
    std::cout << result.errors.size() << " faults in " << dir.generic_string() << "\n";
    return 1;
}

int RunGame(const Options& options) {
    Application::ResetQuit();
    if (!options.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(options.dataDir, ec);
        if (ec) {
            EngineLog::Error("Cannot create data directory " + options.dataDir + ": " + ec.message());
            return 1;
        }
        Application::SetPersistentDataPath(options.dataDir);
    }

    const int seed =
        options.seed
            ? *options.seed
            : static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff);
    Random::InitState(seed);

    // The window outlives the engine: the renderer in the engine draws into it.
    std::unique_ptr<Window> window;
    const bool wantsGL = !options.headless || !options.screenshotFile.empty();
    std::unique_ptr<RenderBackend> renderer;
    std::string renderError;
    if (wantsGL) {
        WindowSettings settings;
        settings.hidden = options.headless;
        settings.offscreen = options.headless;
        settings.vsync = !options.fast;
        window = Window::Open(settings, renderError);
        if (window) renderer = CreateGLRenderBackend(*window, renderError);
        if (!renderer) window.reset();
    }

    Engine engine;
    InputModule& input = engine.AddModule<InputModule>();
    UIModule::Get();
    FrameStats stats;
    engine.AddModule<FrameStats::PhysicsStart>(stats);
    PhysicsWorld::Get();
    engine.AddModule<FrameStats::PhysicsEnd>(stats);

    std::unique_ptr<AudioBackend> audio;
    if (!options.audioOut.empty()) {
        std::string error;
        audio = OpenWaveFileOutput(options.audioOut, error);
        if (!audio) EngineLog::Error("Audio: cannot write " + options.audioOut + ": " + error);
    } else if (!options.headless) {
        audio = AudioModule::OpenDefaultOrNull();
    }
    AudioModule& audioModule = engine.AddModule<AudioModule>(std::move(audio));

    const bool drawing = renderer != nullptr;
    RenderModule& render = engine.AddModule<RenderModule>(std::move(renderer));
    render.SetDrawEveryFrame(drawing && !options.headless);
    if (!drawing) Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);

    // The log files open once the devices are known, so that they begin with these lines.
    try {
        const fs::path log = Storage::PathOf("bowman.log");
        EngineLog::OpenFile(log.string());
    } catch (const FileError& e) {
        EngineLog::Warning(std::string("No log file in the data directory: ") + e.what());
    }
    if (!options.logFile.empty() && !EngineLog::OpenFile(options.logFile)) return 1;
    EngineLog::Info(std::string("Bowman ") + BOWMAN_VERSION + ", seed " + std::to_string(seed));
    if (drawing)
        EngineLog::Info("Renderer: " + render.backend().deviceName() + " through " + window->driver() + ", " +
                        std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    else
        EngineLog::Info(std::string("Renderer: none") +
                        (renderError.empty() ? " (headless)" : " (" + renderError + ")"));
    EngineLog::Info("Audio: " + std::string(audioModule.backend().name()));
    if (!options.headless && !drawing)
        EngineLog::Warning("No window could be opened; the game runs without drawing");

    std::unique_ptr<EventLog> events;
    if (!options.eventsFile.empty()) {
        std::string error;
        events = EventLog::Open(options.eventsFile, error);
        if (!events) {
            EngineLog::Error(error);
            return 1;
        }
    }
    // Every pulse the game plays goes into the event log too; the listener ends with this run.
    struct HapticsToLog {
        int id = -1;
        ~HapticsToLog() {
            if (id >= 0) Haptics::RemoveListener(id);
        }
    } hapticsToLog;
    if (events)
        hapticsToLog.id =
            Haptics::AddListener([&events](const HapticRecord& r) { events->Write("haptic", r.ToJson()); });

    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        std::vector<std::string> errors;
        script = Script::Load(options.scriptFile, errors);
        if (!script) {
            for (const std::string& e : errors)
                EngineLog::Error(e);
            return 2;
        }
    }

    const fs::path contentDir = ContentDirectory(options);
    auto& db = engine.AddModule<Content::AssetDatabase>();
    const bool contentOk = db.Load(contentDir);
    for (const Content::ContentError& e : db.errors())
        EngineLog::Error(e.ToString());
    const std::string sceneFile = SceneFileOf(options, db);
    if (!fs::exists(contentDir / sceneFile)) {
        EngineLog::Error("No scene " + (contentDir / sceneFile).generic_string());
        return 1;
    }
    const size_t errorsBefore = db.errors().size();
    db.LoadScene(sceneFile, engine.scene());
    for (size_t i = errorsBefore; i < db.errors().size(); ++i)
        EngineLog::Error(db.errors()[i].ToString());
    EngineLog::Info(
        "Scene " + sceneFile + ": " + std::to_string(engine.scene().objectCount()) + " objects" +
        (contentOk && db.errors().size() == errorsBefore ? "" : " (content has faults, see above)"));

    using Clock = std::chrono::steady_clock;
    const bool fixedFrames = options.fast || options.headless;
    // A recording is made in real time, so a headless run that records keeps the clock's pace.
    const bool paced = !options.fast && (!options.headless || !options.audioOut.empty());
    const auto started = Clock::now();
    auto last = started;
    bool paused = false;
    bool screenshotTaken = options.screenshotFile.empty();
    int written = render.screenshotsWritten();

    auto setPaused = [&](bool pause) {
        if (pause == paused) return;
        paused = pause;
        Application::SetFocused(!pause);
        engine.SetApplicationPaused(pause);
        if (events) events->Write("pause", {{"paused", pause}});
    };
    auto handleKey = [&](KeyCode key) {
        if (key == KeyCode::Escape) setPaused(!paused);
        if (key == KeyCode::F12) render.RequestScreenshot(ScreenshotPath().string());
    };

    // The play clock: unscaled game time plus the time spent paused, so scripts and --seconds
    // still run while the game stands still.
    double pausedFor = 0.0;
    auto playClock = [&] { return engine.time().unscaledTime + pausedFor; };
    auto deliverScript = [&] {
        if (!script) return;
        script->Deliver(engine.time().frameCount, playClock(), engine.scene(), input,
                        [&](const ScriptStep& step, std::optional<Vector2> point) {
                            if (step.action == ScriptStep::Action::Key) handleKey(step.key);
                            if (!events) return;
                            nlohmann::json f = {{"line", step.line}};
                            if (point) f["x"] = point->x, f["y"] = point->y;
                            if (!step.target.empty()) f["target"] = step.target;
                            events->Write("script", f);
                        });
    };

    for (;;) {
        const auto frameStart = Clock::now();
        if (window) {
            const WindowEvents e = window->PollEvents(paused ? nullptr : &input);
            if (e.focusLost) setPaused(true);
            if (e.focusGained) setPaused(false);
            for (KeyCode k : e.pressed)
                handleKey(k);
            if (e.quit) break;
        }
        if (Application::quitRequested()) break;
        if (options.frames && engine.time().frameCount >= *options.frames) break;
        if (options.seconds && playClock() + 1e-9 >= *options.seconds) break;
        if (options.headless && screenshotTaken && !options.screenshotFile.empty() && !options.frames &&
            !options.seconds)
            break;

        if (paused) {
            // A paused game keeps its window drawn at a low rate and nothing else moves.
            deliverScript();
            if (window && !options.headless) render.DrawNow();
            if (!paced) {
                pausedFor += 1.0 / 60.0;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                pausedFor += std::chrono::duration<double>(Clock::now() - frameStart).count();
            }
            last = Clock::now();
            continue;
        }

        deliverScript();
        if (paused) continue; // the script paused the game
        if (!screenshotTaken && playClock() + 1e-9 >= options.screenshotAt) {
            render.RequestScreenshot(options.screenshotFile);
            screenshotTaken = true;
        }

        float delta = 1.0f / 60.0f;
        if (!fixedFrames) {
            delta = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
        }
        const int64_t drawnBefore = render.framesDrawn();
        stats.BeginFrame();
        const auto tickStart = Clock::now();
        engine.Tick(delta);
        const double tick = std::chrono::duration<double>(Clock::now() - tickStart).count();
        stats.EndFrame(tick, render.framesDrawn() != drawnBefore ? render.stats().seconds : 0.0);
        if (render.screenshotsWritten() != written) {
            written = render.screenshotsWritten();
            if (events) events->Write("screenshot", {{"file", render.lastScreenshot()}});
        }

        if (paced) {
            const int fps = fixedFrames ? 60 : Application::isFocused() ? Application::targetFrameRate() : 10;
            if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
        }
    }

    engine.QuitApplication();
    if (options.stats) {
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        std::cout << stats.Report(wall) << std::flush;
    }
    if (!options.screenshotFile.empty() && render.screenshotsWritten() == 0) {
        EngineLog::Error("No screenshot was written to " + options.screenshotFile);
        return 1;
    }
    return 0;
}
