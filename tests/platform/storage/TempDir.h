/*
 * Owns one directory for the life of the object; copying is disabled because two owners would
 * delete the same tree.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bowman-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so pattern holds the real name
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};
