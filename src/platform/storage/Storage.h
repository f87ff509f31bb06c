#pragma once
// Files of the player's saved data: the application data directory, whole-file reads and
// writes that replace a file in one step, so that a crash leaves either the old file or the new.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

// A file operation that failed; the message names the path and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Storage {
public:
    // The directory set by `--data-dir` (Application::persistentDataPath) or else the user's
    // data directory for the game; created when missing. Throws FileError when it cannot be.
    static std::filesystem::path DataDirectory();
    // `fileName` inside the data directory. A name that is empty, absolute or climbs out with
    // ".." throws FileError.
    static std::filesystem::path PathOf(std::string_view fileName);

    static bool Exists(const std::filesystem::path& path);
    // The whole file, byte for byte. Throws FileError when it cannot be read or is larger than
    // `maxBytes`.
    static std::string ReadText(const std::filesystem::path& path,
                                size_t maxBytes = std::numeric_limits<size_t>::max());
    // Creates or replaces the file: the content goes to a new file beside it, reaches the disk,
    // and is renamed over the old one. A reader (or the next start after a crash) sees the old
    // content or the new, never a mix; the old file is never deleted first. Throws FileError,
    // leaving the old file as it was.
    static void WriteTextAtomic(const std::filesystem::path& path, std::string_view content);

    // WriteTextAtomic in two halves, so that something can be done between them: the content is
    // on disk under a temporary name once this is made, and becomes the file on Commit. Not
    // committed, the temporary file is removed. Both throw FileError, leaving the old file as
    // it was.
    class PendingWrite {
    public:
        PendingWrite(const std::filesystem::path& path, std::string_view content);
        ~PendingWrite();
        PendingWrite(const PendingWrite&) = delete;
        PendingWrite& operator=(const PendingWrite&) = delete;
        void Commit();

    private:
        std::filesystem::path _path;
        std::filesystem::path _temp;
    };

    // How many damaged copies of one file KeepAside keeps.
    static constexpr int MaxKeptAside = 1000;
    // Renames `from` to the first of `to`, `to.2`, `to.3`... `to.<MaxKeptAside>` that does not
    // exist, never replacing a file, and returns that name. Throws FileError when none is free
    // or the rename fails; `from` is then where it was.
    static std::filesystem::path KeepAside(const std::filesystem::path& from,
                                           const std::filesystem::path& to);
    // Renames `from` to `to`, replacing `to`. Throws FileError.
    static void Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // False when there was no such file. Throws FileError when it exists but cannot be removed.
    static bool Delete(const std::filesystem::path& path);
};

} // namespace Platform
