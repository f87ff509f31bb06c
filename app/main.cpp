#include "Game.h"
#include "Options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->checkContent) return CheckContentCommand(*options);
    return RunGame(*options);
}
