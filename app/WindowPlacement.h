#pragma once
// The window's size and full-screen state, remembered between runs in a small file beside the
// save ("window.json" in the data directory), replaced atomically like the save.
#include <filesystem>
#include <string>

struct WindowPlacement {
    static constexpr const char* FileName = "window.json";
    static constexpr int MinSide = 200;
    static constexpr int MaxSide = 16384;

    // Points, as the window was last left while not full screen.
    int width = 540;
    int height = 960;
    bool fullscreen = false;

    // A missing file gives the defaults quietly; a damaged one gives them too, and `problem`
    // says what was wrong with it (which file, where, why). Nothing else is read or touched.
    static WindowPlacement Load(const std::filesystem::path& file, std::string& problem);
    // Throws Platform::FileError, leaving the old file as it was.
    void Save(const std::filesystem::path& file) const;

    bool operator==(const WindowPlacement&) const = default;
};
