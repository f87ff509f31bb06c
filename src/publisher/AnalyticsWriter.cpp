/*
 * Moves lines from reporting threads to a sink through a bounded queue and one worker thread.
 * Enqueue adds to the queue under the lock; Run swaps the whole queue out, writes it unlocked as
 * one batch, then updates the totals that Flush waits on. Dropped lines are counted apart and
 * announced in the file by the next batch.
 */
#include "publisher/AnalyticsWriter.h"

#include "platform/log/EngineLog.h"
#include "publisher/AnalyticsLine.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Lumetta::QuilloSDK {

// A capacity of 0 is raised to 1, since otherwise every line would be dropped.
AnalyticsWriter::AnalyticsWriter(Sink sink, size_t capacity)
    : _sink(std::move(sink)), _capacity(capacity > 0 ? capacity : 1) {
    _queue.reserve(_capacity);
    // Started last, once the queue and counters it uses are ready.
    _thread = std::thread([this] { Run(); });
}

AnalyticsWriter::~AnalyticsWriter() {
    {
        std::lock_guard lock(_lock);
        // Set under the lock so that the worker cannot check its wait condition, miss the change
        // and then sleep through the notification.
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

bool AnalyticsWriter::Enqueue(std::string line) {
    {
        std::lock_guard lock(_lock);
        if (_queue.size() >= _capacity || _stopping) {
            ++_dropped;
            ++_droppedUnreported;
            return false;
        }
        line += '\n';
        _queue.push_back(std::move(line));
        ++_queuedTotal;
    }
    _wake.notify_one();
    return true;
}

void AnalyticsWriter::Flush() {
    std::unique_lock lock(_lock);
    const uint64_t target = _queuedTotal;
    // Dropped lines are in neither total, and failed batches do count as handled, so a failing
    // disk cannot block this forever. With 10 lines accepted and 7 handled, it waits for the other
    // 3, not for lines queued later.
    _done.wait(lock, [&] { return _handledTotal >= target; });
}

uint64_t AnalyticsWriter::droppedCount() const {
    std::lock_guard lock(_lock);
    return _dropped;
}
uint64_t AnalyticsWriter::failedCount() const {
    std::lock_guard lock(_lock);
    return _failed;
}
uint64_t AnalyticsWriter::writtenCount() const {
    std::lock_guard lock(_lock);
    return _written;
}

std::string AnalyticsWriter::DropNotice(uint64_t dropped) {
    return AnalyticsLine(std::chrono::system_clock::now(), "analytics_dropped", std::nullopt,
                         static_cast<float>(dropped));
}

void AnalyticsWriter::Run() {
    std::vector<std::string> batch;
    // Same reserve as the queue: the two vectors trade buffers at each swap, so neither has to
    // grow.
    batch.reserve(_capacity);
    std::string text;
    bool failing = false;
    std::unique_lock lock(_lock);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_queue.empty() || _droppedUnreported > 0; });
        // Checked after waking, so a stop request still lets queued lines and an unreported drop
        // count go out first.
        if (_queue.empty() && _droppedUnreported == 0) break; // stopping with nothing left
        // The queue only fills up behind the lines already in it, so every line dropped since the
        // last batch was dropped after the lines of this one: the notice goes last.
        batch.swap(_queue);
        const uint64_t dropped = _droppedUnreported;
        _droppedUnreported = 0;
        // Enqueue can fill the emptied queue while this batch is formatted and written.
        lock.unlock();

        text.clear();
        for (const std::string& line : batch)
            text += line;
        uint64_t lines = batch.size();
        if (dropped > 0) {
            text += DropNotice(dropped);
            text += '\n';
            ++lines;
            Platform::EngineLog::Warning("Analytics: " + std::to_string(dropped) +
                                         " events dropped, the writer could not keep up");
        }
        const std::string error = _sink(text);
        // Logged only for the first failure in a row; a successful write rearms it.
        if (!error.empty() && !failing)
            Platform::EngineLog::Error("Analytics: " + error + "; events are lost until it can be written");
        failing = !error.empty();

        lock.lock();
        (failing ? _failed : _written) += lines;
        // Counts the batch without the drop notice, which was never in _queuedTotal. A batch of
        // 4096 lines with a notice adds 4097 to the written or failed count but 4096 here.
        _handledTotal += batch.size();
        batch.clear();
        _done.notify_all();
    }
    _done.notify_all();
}

AnalyticsWriter::Sink AnalyticsWriter::AppendToFile(std::filesystem::path path) {
    // The file is opened and closed for every batch, so a file removed in between is created
    // again.
    return [path = std::move(path)](std::string_view batch) -> std::string {
        // O_APPEND keeps each write at the end even if another process appends too.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return "cannot open " + path.string() + ": " + std::strerror(errno);
        std::string error;
        while (!batch.empty()) {
            const ssize_t n = ::write(fd, batch.data(), batch.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                error = "cannot write " + path.string() + ": " + std::strerror(errno);
                break;
            }
            // write may take only part of the data: if 60 of 100 bytes went out, the loop goes on
            // with the other 40.
            batch.remove_prefix(static_cast<size_t>(n));
        }
        // Closing can report a write error too, but an earlier error is kept as the cause.
        if (::close(fd) != 0 && error.empty())
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return error;
    };
}

} // namespace Lumetta::QuilloSDK
