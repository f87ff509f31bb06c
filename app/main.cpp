#include "Game.h"
#include "GameTypes.h"
#include "Options.h"
#include "platform/engine/Application.h"

#include <csignal>
#include <iostream>

namespace {
// Ctrl-C or a kill ends the run as a closed window would: the quit hooks run and progress is
// saved. A second signal ends it at once.
extern "C" void OnSignal(int signal) {
    if (Platform::Application::quitRequested()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    Platform::Application::Quit();
}
} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    int exitCode = 0;
    auto options = ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->version) {
        std::cout << VersionText();
        return 0;
    }
    if (options->checkContent) return CheckContentCommand(*options);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return RunGame(*options);
}
