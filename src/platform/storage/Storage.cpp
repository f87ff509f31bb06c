/*
 * Reads, replaces, moves and deletes files so that a failed write leaves the previous file in
 * place. A PendingWrite puts the content in a temporary file beside the target and flushes it;
 * Commit renames it over the target, flushes the directory and clears temporaries left by dead
 * processes. Destroying a PendingWrite without Commit discards the new content. File names from
 * the game become paths through PathOf, which keeps them under the data directory. Failures are
 * thrown as FileError, except for a directory flush, which only logs a warning, and the clean-up
 * of temporaries.
 */
#include "platform/storage/Storage.h"

#include "platform/engine/Application.h"
#include "platform/log/EngineLog.h"

#include <SDL.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Platform {
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Marked noreturn so that a function such as Delete may end with this call instead of a return.
[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw FileError("cannot " + what + " " + path.string() + ": " + Reason(error));
}

// Owns one descriptor and closes it on scope exit, so the throwing paths below do not leak it. A
// negative value means that nothing is open.
class FileHandle {
public:
    explicit FileHandle(int fd) : _fd(fd) {}
    ~FileHandle() {
        if (_fd >= 0) ::close(_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return _fd; }
    // Closing can report a deferred write error, so it is checked where it matters.
    int Close() {
        const int result = ::close(_fd);
        // Cleared even when close fails, so the destructor cannot close a number that has since
        // been given to another file.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

// The rename is only durable once the directory entry itself is on disk.
void SyncDirectory(const fs::path& dir) {
    FileHandle handle(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() < 0 || ::fsync(handle.get()) != 0) {
        // Some file systems cannot sync a directory at all; the data is in place either way.
        if (errno != EINVAL)
            EngineLog::Warning("Cannot flush the directory " + dir.string() + " to disk: " + Reason(errno));
    }
}

// A bare file name has an empty parent path, which open and the directory iterator would not
// accept as the current directory.
fs::path DirectoryOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Temporary files are named ".<name>.<pid>-<n>.tmp" beside their target, so that one left by a
// killed process can be told apart and removed later.
std::string TempPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

// For the target "save.dat", ".save.dat.1234-7.tmp" leaves "1234-7.tmp" after the prefix, so the
// writer is process 1234. Signal 0 only probes for that process: ESRCH means it is gone, while a
// permission error means it exists and its file stays. Errors here are ignored, since the new file
// is already in place.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = TempPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(DirectoryOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        pid_t pid = 0;
        bool digits = true;
        for (size_t i = 0; i < dash; ++i) {
            // Guards against longer target names: for the target "save", ".save.dat.1234-7.tmp"
            // leaves "dat.1234-7.tmp", which is not this target's file.
            if (rest[i] < '0' || rest[i] > '9') digits = false;
            pid = pid * 10 + (rest[i] - '0');
        }
        // Only files whose writer is gone: another live process may be about to rename its own.
        if (!digits || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

} // namespace

// The first call asks SDL for the folder and stores it in Application, so later calls reuse it.
// The folder is created on every call if it is absent.
fs::path Storage::DataDirectory() {
    std::string dir = Application::persistentDataPath();
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Norvane", "Bowman");
        if (!pref) throw FileError(std::string("no user data directory for the game: ") + SDL_GetError());
        dir = pref;
        // SDL allocated this string, so SDL must free it, after the copy above.
        SDL_free(pref);
        Application::SetPersistentDataPath(dir);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw FileError("cannot create the data directory " + dir + ": " + ec.message());
    return fs::path(dir);
}

// Subfolders such as "slots/a.dat" are allowed, but not created here. Any ".." is refused, even in
// "a/../b", which would stay inside.
fs::path Storage::PathOf(std::string_view fileName) {
    const fs::path name(fileName);
    bool climbs = false;
    for (const fs::path& part : name)
        if (part == "..") climbs = true;
    // An absolute name must be caught before the join, because operator/ would drop the data
    // directory and keep only that name.
    if (fileName.empty() || name.is_absolute() || climbs)
        throw FileError("the file name \"" + std::string(fileName) +
                        "\" does not name a file inside the data directory");
    return DataDirectory() / name;
}

// Follows symbolic links. Directories count as absent, and so does a path that cannot be examined.
bool Storage::Exists(const fs::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Storage::ReadText(const fs::path& path, size_t maxBytes) {
    FileHandle handle(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (handle.get() < 0) Fail("read", path, errno);
    struct stat info;
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read.
    if (::fstat(handle.get(), &info) != 0) Fail("read", path, errno);
    if (!S_ISREG(info.st_mode)) throw FileError("cannot read " + path.string() + ": not a regular file");
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        throw FileError("cannot read " + path.string() + ": it holds " + std::to_string(info.st_size) +
                        " bytes, more than the " + std::to_string(maxBytes) + " allowed");

    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(handle.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("read", path, errno);
        }
        if (n == 0) break;
        // The file can grow after fstat, so the limit is applied again to what was really read.
        // Exactly maxBytes is still accepted.
        if (text.size() + static_cast<size_t>(n) > maxBytes)
            throw FileError("cannot read " + path.string() + ": it grew past the " +
                            std::to_string(maxBytes) + " bytes allowed while being read");
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

void Storage::WriteTextAtomic(const fs::path& path, std::string_view content) {
    PendingWrite(path, content).Commit();
}

// Leaves the target untouched and the content flushed in _temp, ready for Commit. The destructor
// does not run when a constructor throws, so each failure after the file is created must remove it
// through abandon.
Storage::PendingWrite::PendingWrite(const fs::path& path, std::string_view content) : _path(path) {
    // Shared by all threads, so two writes to one target in this process get different temporary
    // names.
    static std::atomic<unsigned> counter{0};
    const fs::path dir = DirectoryOf(path);
    const std::string prefix = TempPrefix(path) + std::to_string(::getpid()) + "-";

    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        _temp = dir / (prefix + std::to_string(counter++) + ".tmp");
        // O_EXCL refuses a name already in use, such as a leftover from an earlier process with
        // the same id; the loop then tries the next number.
        fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) {
            _temp.clear();
            Fail("create a file in", dir, errno);
        }
    }
    FileHandle handle(fd);
    auto abandon = [&](const char* what) {
        // Saved first, because closing and removing would overwrite errno.
        const int error = errno;
        handle.Close();
        std::error_code ec;
        fs::remove(_temp, ec);
        _temp.clear();
        throw FileError(std::string("cannot ") + what + " " + path.string() + ": " + Reason(error) +
                        " (the previous file is unchanged)");
    };

    const char* data = content.data();
    size_t left = content.size();
    // write may accept only part of the data, so the loop carries on from where it stopped.
    while (left > 0) {
        const ssize_t n = ::write(handle.get(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("write");
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file, or a power loss could
    // leave the new name pointing at nothing.
    if (::fsync(handle.get()) != 0) abandon("flush to disk");
    // If this close fails, abandon calls Close again on -1, which fails harmlessly.
    if (handle.Close() != 0) abandon("write");
}

// An empty _temp means nothing is pending; otherwise the write was never committed and its file is
// removed.
Storage::PendingWrite::~PendingWrite() {
    if (_temp.empty()) return;
    std::error_code ec;
    fs::remove(_temp, ec);
}

// Works once: after success or failure _temp is empty and another call throws.
void Storage::PendingWrite::Commit() {
    if (_temp.empty()) throw FileError("cannot replace " + _path.string() + ": nothing is pending");
    // The temporary lies in the target's own directory, so the rename stays on one file system and
    // replaces the target in a single step.
    if (::rename(_temp.c_str(), _path.c_str()) != 0) {
        const int error = errno;
        std::error_code ec;
        fs::remove(_temp, ec);
        _temp.clear();
        throw FileError("cannot replace " + _path.string() + ": " + Reason(error) +
                        " (the previous file is unchanged)");
    }
    // Cleared right after the rename, as that name no longer belongs to this write.
    _temp.clear();
    SyncDirectory(DirectoryOf(_path));
    RemoveStaleTemporaries(_path);
}

// Never overwrites a name it finds taken: for "save.bad" it tries "save.bad", then "save.bad.2",
// "save.bad.3" and so on up to MaxKeptAside. Returns the name used.
fs::path Storage::KeepAside(const fs::path& from, const fs::path& to) {
    for (int n = 1; n <= MaxKeptAside; ++n) {
        const fs::path candidate = n == 1 ? to : fs::path(to.string() + "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            SyncDirectory(DirectoryOf(candidate));
            return candidate;
        }
        if (errno == EEXIST) continue;
        // File systems without the no-replace rename: look first, then rename.
        if (errno == EINVAL || errno == ENOSYS) {
            struct stat info;
            // lstat does not follow links, so even a dangling link counts as taken.
            if (::lstat(candidate.c_str(), &info) == 0) continue;
            if (::rename(from.c_str(), candidate.c_str()) == 0) {
                SyncDirectory(DirectoryOf(candidate));
                return candidate;
            }
        }
        // After a failed fallback, errno comes from the plain rename rather than from renameat2.
        throw FileError("cannot move " + from.string() + " to " + candidate.string() + ": " + Reason(errno));
    }
    throw FileError("cannot keep " + from.string() + " aside: " + to.string() + " and its " +
                    std::to_string(MaxKeptAside - 1) + " numbered copies all exist");
}

// Unlike KeepAside, this replaces an existing file at the destination. It cannot cross file
// systems, because rename does not copy.
void Storage::Move(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw FileError("cannot move " + from.string() + " to " + to.string() + ": " + Reason(errno));
    SyncDirectory(DirectoryOf(to));
}

// A file that is already absent is reported as false rather than as an error.
bool Storage::Delete(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    Fail("delete", path, errno);
}

} // namespace Platform
