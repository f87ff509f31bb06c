#pragma once
// --watch: notices when files of the content directory change, and shows on screen why changed
// content could not be used.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace Platform {
class Scene;
}

class ContentWatch {
public:
    using Clock = std::chrono::steady_clock;
    // How often the directory is scanned, in real time.
    static constexpr std::chrono::milliseconds Interval{250};

    explicit ContentWatch(std::filesystem::path directory);

    // True once a change has settled: files differ from the last reload and stayed the same
    // over one more scan, so an editor's save in several writes reloads once.
    bool Changed(Clock::time_point now);
    // The files as they are now count as loaded.
    void Accept();

private:
    using Stamps = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, uintmax_t>>;
    Stamps Scan() const;

    std::filesystem::path _directory;
    Stamps _loaded;
    Stamps _pending;
    bool _changing = false;
    Clock::time_point _nextScan;
};

// A line across the top of the screen over everything else, in "Content fault" under the
// scene's root; replaced by the next call, removed with the scene. Returns the text shown.
std::string ShowContentFault(Platform::Scene& scene, const std::string& line);
