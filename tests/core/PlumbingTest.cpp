/*
 * Exercises three utilities inside a running engine: the one-instance component, the queue that
 * carries work to the main thread, and the log functions. Deferred effects show only after a
 * frame, so the tests advance the engine between acting and checking. Log captures collect what is
 * written while they are in scope, and the tests compare it line by line.
 */
#include "core/Dispatcher.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using Norvane::Systems::Utility::Dispatcher;
using Norvane::Systems::Utility::Log;
using Norvane::Systems::Utility::Singleton;
using Platform::LogLevel;

namespace {
class Unique : public Singleton<Unique> {};
} // namespace

TEST(Singleton, TheSecondInstanceRemovesItsObjectAndTheFirstStays) {
    Platform::Engine engine;
    Platform::LogCapture log;
    auto& first = engine.scene().CreateObject("First").AddComponent<Unique>();
    EXPECT_EQ(Unique::Instance(), &first);
    auto& secondObject = engine.scene().CreateObject("Second");
    secondObject.AddComponent<Unique>();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, ": Destroying this instance because I found another.");
    // Watches the object without keeping it alive, so the check after the next frame can tell that
    // it was destroyed.
    Platform::Ref<Platform::SceneObject> second(&secondObject);
    engine.AdvanceFrames(1);
    EXPECT_FALSE(second);
    // The duplicate's destruction leaves the instance alone.
    EXPECT_EQ(Unique::Instance(), &first);

    engine.scene().DestroyImmediate(first.sceneObject());
    // Destroying the registered instance empties the slot, which lets a later component take it
    // without a warning.
    EXPECT_EQ(Unique::Instance(), nullptr);
    auto& later = engine.scene().CreateObject("Later").AddComponent<Unique>();
    EXPECT_EQ(Unique::Instance(), &later);
}

TEST(Dispatcher, WorkFromOtherThreadsRunsOnTheMainThreadInPostingOrder) {
    Platform::Engine engine;
    engine.scene().CreateObject("Dispatcher").AddComponent<Dispatcher>();
    const std::thread::id main = std::this_thread::get_id();
    constexpr int Threads = 4, Posts = 500;
    // Sized before the threads start and changed only by the posted work, so it needs no lock of
    // its own.
    std::vector<std::vector<int>> seen(Threads); // touched on the main thread only
    std::atomic<int> offMain{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < Posts; ++i)
                Dispatcher::RunOnMain([&, t, i] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    seen[t].push_back(i);
                });
            // Counted after the thread's last post, so once all four are in, everything is queued
            // and one more frame is enough to drain the rest.
            ++finished;
        });
    // Frames run while the threads post, so enqueue and drain contend for the lock.
    while (finished < Threads)
        engine.AdvanceFrames(1);
    for (auto& p : posters)
        p.join();
    engine.AdvanceFrames(1);
    EXPECT_EQ(offMain, 0);
    for (int t = 0; t < Threads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(Posts));
        // Order is promised within one thread's posts; how the threads interleave is left open.
        for (int i = 0; i < Posts; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(Dispatcher, WorkPostedByRunningWorkRunsInTheSameUpdate) {
    Platform::Engine engine;
    engine.scene().CreateObject("Dispatcher").AddComponent<Dispatcher>();
    engine.AdvanceFrames(1);
    std::vector<int> order;
    Dispatcher::RunOnMain([&] {
        order.push_back(1);
        // Posted while the first item runs, so it joins the queue behind the 2 and still runs in
        // that frame.
        Dispatcher::RunOnMain([&] { order.push_back(3); });
    });
    Dispatcher::RunOnMain(nullptr);
    Dispatcher::RunOnMain([&] { order.push_back(2); });
    // Posting from the main thread queues the work too, rather than running it on the spot.
    EXPECT_TRUE(order.empty());
    engine.AdvanceFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Log, WritesPrefixColonAndMessageAtItsLevel) {
    struct Case {
        void (*write)(std::string_view, std::string_view, int32_t);
        const char* prefix;
        int32_t level;
        LogLevel kind;
        const char* text; // null: nothing written
    };
    const Case cases[] = {
        {&Log::Message, "", 0, LogLevel::Information, ": hello"},
        {&Log::Message, "Level", 3, LogLevel::Information, "Level: hello"},
        {&Log::Warning, "", 0, LogLevel::Warning, ": hello"},
        {&Log::Error, "", 0, LogLevel::Error, ": hello"},
        {&Log::Message, "", -1, LogLevel::Information, nullptr},
        {&Log::Error, "", -1, LogLevel::Error, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "below the log level");
        // A new capture for each case keeps earlier output out of the line count.
        Platform::LogCapture log;
        c.write("hello", c.prefix, c.level);
        if (!c.text) {
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, c.kind);
        EXPECT_EQ(log.Lines()[0].text, c.text);
    }
    Platform::LogCapture log;
    // {0} becomes 3, {1:N2} gives 10.5 two decimals, and the doubled braces come out as single
    // ones. The two calls at level -1 below write nothing, which leaves two lines in all.
    Log::Message("{0} of {1:N2} {{x}}", "", 0, 3, 10.5f);
    Log::Message("{0}", "", -1, 3);
    Log::TemporaryCode();
    Log::TemporaryCode(-1);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{": 3 of 10.50 {x}", ": This feature is still Work in Progress!"}));
}
