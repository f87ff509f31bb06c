#pragma once
// Command line of the `bowman` executable.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool fast = false;
    std::string dataDir;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string logFile;
};

// Parses argv; on --help or a bad option prints and returns the exit code in `exitCode`.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);
