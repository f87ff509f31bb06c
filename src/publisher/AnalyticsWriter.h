#pragma once
// Appends analytics lines to a file from a thread of its own, so reporting never waits for the
// disk. The queue is bounded: a line that finds it full is dropped and counted, and the file
// gets a line saying how many were dropped once the writer catches up.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Lumetta::QuilloSDK {

class AnalyticsWriter {
public:
    // Writes a batch of whole lines, each ending in '\n'. Returns an empty string on success,
    // else why it failed (the batch is then lost and counted as failed).
    using Sink = std::function<std::string(std::string_view batch)>;

    static constexpr size_t DefaultCapacity = 4096;

    AnalyticsWriter(Sink sink, size_t capacity = DefaultCapacity);
    // Writes what is still queued, then stops the thread.
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    // Queues one line (without its '\n'); never waits for the disk. False when the queue is
    // full: the line is dropped and counted.
    bool Enqueue(std::string line);
    // Waits until every line queued before the call has been handed to the sink.
    void Flush();

    uint64_t droppedCount() const;
    // Lines the sink could not write.
    uint64_t failedCount() const;
    // Lines written, the drop notices included.
    uint64_t writtenCount() const;
    size_t capacity() const { return _capacity; }

    // A sink that appends to `path` (which must be in an existing directory).
    static Sink AppendToFile(std::filesystem::path path);
    // The notice written after `dropped` lines were lost to a full queue.
    static std::string DropNotice(uint64_t dropped);

private:
    void Run();

    Sink _sink;
    const size_t _capacity;
    mutable std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::vector<std::string> _queue;
    uint64_t _queuedTotal = 0;  // lines ever accepted
    uint64_t _handledTotal = 0; // accepted lines handed to the sink
    uint64_t _dropped = 0;
    uint64_t _droppedUnreported = 0;
    uint64_t _failed = 0;
    uint64_t _written = 0;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace Lumetta::QuilloSDK
