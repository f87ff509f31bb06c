#include "core/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "publisher/AnalyticsWriter.h"

#include <atomic>
#include <charconv>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Lumetta::QuilloSDK::AnalyticsWriter;
using Norvane::Systems::Utility::Dispatcher;

namespace {

constexpr int Threads = 8;

// "thread:index" split back.
std::pair<int, int> Parse(std::string_view line) {
    const size_t colon = line.find(':');
    int t = -1, i = -1;
    std::from_chars(line.data(), line.data() + colon, t);
    std::from_chars(line.data() + colon + 1, line.data() + line.size(), i);
    return {t, i};
}

} // namespace

// Frames drain the queue while every thread posts, so posting and draining fight for the lock
// the whole time; each action must run once, on the main thread, in its thread's order.
TEST(ThreadsUnderLoad, EightThreadsPostingAHundredThousandActionsEachToTheDispatcher) {
    constexpr int Posts = 100'000;
    Platform::Engine engine;
    engine.scene().CreateObject("Dispatcher").AddComponent<Dispatcher>();
    const std::thread::id main = std::this_thread::get_id();
    // Touched on the main thread only: the next index each thread's actions must bring.
    std::vector<int> next(Threads, 0);
    int outOfOrder = 0, offMain = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < Posts; ++i)
                Dispatcher::RunOnMain([&, t, i] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    if (next[t] != i) ++outOfOrder;
                    next[t] = i + 1;
                });
            ++finished;
        });
    while (finished < Threads)
        engine.AdvanceFrames(1);
    for (auto& p : posters)
        p.join();
    engine.AdvanceFrames(1);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(next, std::vector<int>(Threads, Posts)) << "an action was lost or ran twice";
}

// Lines from many threads reach the sink whole, each once, in each thread's order; what a full
// queue refuses is counted, never half-written.
TEST(ThreadsUnderLoad, EightThreadsReportingToTheAnalyticsWriter) {
    constexpr int Lines = 20'000;
    std::mutex lock;
    std::vector<int> next(Threads, 0);
    int outOfOrder = 0, malformed = 0;
    uint64_t seen = 0;
    uint64_t refused = 0;
    {
        AnalyticsWriter writer(
            [&](std::string_view batch) {
                std::lock_guard hold(lock);
                for (size_t start = 0; start < batch.size();) {
                    const size_t end = batch.find('\n', start);
                    if (end == std::string_view::npos) {
                        ++malformed;
                        break;
                    }
                    const std::string_view line = batch.substr(start, end - start);
                    start = end + 1;
                    if (line.starts_with("{")) continue; // a drop notice
                    const auto [t, i] = Parse(line);
                    if (t < 0 || t >= Threads) {
                        ++malformed;
                        continue;
                    }
                    // A dropped line leaves a gap, never a step back.
                    if (i < next[t]) ++outOfOrder;
                    next[t] = i + 1;
                    ++seen;
                }
                return std::string();
            },
            512);
        std::atomic<uint64_t> refusedCount{0};
        std::vector<std::thread> reporters;
        for (int t = 0; t < Threads; ++t)
            reporters.emplace_back([&, t] {
                for (int i = 0; i < Lines; ++i)
                    if (!writer.Enqueue(std::to_string(t) + ":" + std::to_string(i))) ++refusedCount;
            });
        for (auto& r : reporters)
            r.join();
        writer.Flush();
        refused = refusedCount;
        EXPECT_EQ(writer.droppedCount(), refused);
        EXPECT_EQ(writer.failedCount(), 0u);
    }
    // The writer's thread has stopped: what it saw can be read without the lock.
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(seen + refused, uint64_t(Threads) * Lines);
}
