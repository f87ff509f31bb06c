#include "Options.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/log/EngineLog.h"

#include <chrono>
#include <filesystem>
#include <thread>

using namespace Platform;

int main(int argc, char** argv) {
    int exitCode = 0;
    auto parsed = ParseOptions(argc, argv, exitCode);
    if (!parsed) return exitCode;
    const Options& options = *parsed;

    if (!options.logFile.empty() && !EngineLog::OpenFile(options.logFile)) return 1;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) {
            EngineLog::Error("Cannot create data directory " + options.dataDir + ": " + ec.message());
            return 1;
        }
        Application::SetPersistentDataPath(options.dataDir);
    }

    Engine engine;
    const bool fixedFrames = options.fast || options.headless;
    const float frame =
        1.0f / static_cast<float>(Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60);
    auto last = std::chrono::steady_clock::now();
    for (int64_t n = 0;; ++n) {
        if (options.frames && n >= *options.frames) break;
        if (options.seconds && engine.time().time >= *options.seconds) break;
        if (Application::quitRequested()) break;
        if (fixedFrames) {
            engine.Tick(frame);
        } else {
            auto now = std::chrono::steady_clock::now();
            engine.Tick(std::chrono::duration<float>(now - last).count());
            last = now;
            std::this_thread::sleep_until(now + std::chrono::duration<float>(frame));
        }
    }
    engine.QuitApplication();
    return 0;
}
