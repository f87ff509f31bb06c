#pragma once
#include <filesystem>
#include <string>

namespace Platform {

// A file inside the content directory, written relative to it.
struct ContentPath {
    std::string relative;
    std::filesystem::path full; // empty when unset or invalid
    bool empty() const { return full.empty(); }
    friend bool operator==(const ContentPath& a, const ContentPath& b) { return a.relative == b.relative; }
};

} // namespace Platform
