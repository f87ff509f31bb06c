/*
 * Tests the analytics path from a single formatted JSON line, through a bounded queue drained on
 * another thread, to a file in the data directory. The line tests compare exact text. The writer
 * tests use either a sink that can be held shut or real files, so that a full queue and a failed
 * write happen on demand. The service test drives the static interface, whose writer and data path
 * are shared by the whole process, so it shuts down and restores them around its work. Output is
 * read only after a Flush or the writer's destruction, since until then lines may still be queued.
 */
#include "publisher/Analytics.h"

#include "platform/engine/Application.h"
#include "platform/log/EngineLog.h"
#include "publisher/AnalyticsLine.h"
#include "publisher/AnalyticsWriter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Lumetta::QuilloSDK;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The newline is dropped and a final one adds no empty entry, so "a\nb\n" gives two lines. A last
// line without a newline still counts.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A file that cannot be opened gives an empty string instead of an error, so it shows up in a test
// as a content mismatch.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The process id keeps concurrent test runs apart and the suffix keeps tests of one run apart.
// Removing the directory first clears leftovers from an earlier process that had the same id.
fs::path TempDir(const std::string& what) {
    const fs::path dir =
        fs::temp_directory_path() / ("bowman-publisher-" + std::to_string(getpid()) + "-" + what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A sink that holds the writer inside its first batch until released.
struct HeldSink {
    std::promise<void> entered;
    std::promise<void> release;
    // Has to stay below release: members are initialised in declaration order, and this
    // initialiser takes the future from that promise.
    std::shared_future<void> released = release.get_future().share();
    std::mutex lock;
    std::string written;
    bool first = true;

    AnalyticsWriter::Sink Sink() {
        return [this](std::string_view batch) {
            bool wait = false;
            {
                // The lock covers just the flag and is dropped before the wait below, so it is not
                // held while the sink is blocked. The exchange yields true once only, which also
                // keeps entered.set_value() from running a second time, where it would throw.
                std::lock_guard l(lock);
                wait = std::exchange(first, false);
            }
            if (wait) {
                entered.set_value();
                released.wait();
            }
            std::lock_guard l(lock);
            written += batch;
            return std::string();
        };
    }
};

} // namespace

TEST(AnalyticsLine, HasTheFourKeysInOrderWithNullForWhatTheEventHasNot) {
    using namespace std::chrono;
    // 1767225600 seconds is midnight UTC on 1 January 2026; the extra 7 ms shows that the fraction
    // is padded to three digits, ".007".
    const system_clock::time_point when = system_clock::time_point(seconds(1767225600) + milliseconds(7));
    struct Case {
        std::optional<int32_t> level;
        std::optional<float> value;
        const char* expected;
    } cases[] = {
        {4, std::nullopt, R"({"timestamp":"2026-01-01T00:00:00.007Z","event":"e","level":4,"value":null})"},
        {std::nullopt, 4.0f,
         R"({"timestamp":"2026-01-01T00:00:00.007Z","event":"e","level":null,"value":4.0})"},
        {std::nullopt, 0.25f,
         R"({"timestamp":"2026-01-01T00:00:00.007Z","event":"e","level":null,"value":0.25})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsLine(when, "e", c.level, c.value), c.expected);
    // A name with a quote, a line break and a broken UTF-8 byte still makes one valid line.
    const std::string odd = AnalyticsLine(when, "a\"b\nc\xff", std::nullopt, 1.0f);
    // A raw line break would split one record in two for a reader that goes line by line. The
    // invalid byte 0xFF comes back as U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(odd.find('\n'), std::string::npos);
    EXPECT_EQ(Json::parse(odd)["event"], "a\"b\nc\xEF\xBF\xBD");
}

TEST(AnalyticsLine, TimestampsAreUtcToTheMillisecond) {
    using namespace std::chrono;
    // The cases are the epoch itself, the last millisecond of a year and a leap day. The last one
    // carries 123999 microseconds and expects .123, so the fraction is cut off and not rounded up
    // to .124.
    struct Case {
        system_clock::time_point when;
        const char* expected;
    } cases[] = {
        {system_clock::time_point(), "1970-01-01T00:00:00.000Z"},
        {system_clock::time_point(milliseconds(1767225599999)), "2025-12-31T23:59:59.999Z"},
        {system_clock::time_point(microseconds(951782400123999)), "2000-02-29T00:00:00.123Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsTimestamp(c.when), c.expected);
}

TEST(AnalyticsWriter, DropsAndCountsWhatAFullQueueCannotTakeWithoutWaitingForTheSink) {
    HeldSink sink;
    auto writer = std::make_unique<AnalyticsWriter>(sink.Sink(), 3);
    ASSERT_TRUE(writer->Enqueue("first"));
    // The wait guarantees that "first" has left the queue. If it still held one of the three
    // places, "c" would be refused and the expected pattern below would fail.
    sink.entered.get_future().wait(); // the writer is stuck inside the sink with "first"

    Platform::LogCapture log;
    std::vector<bool> accepted;
    for (const char* line : {"a", "b", "c", "d", "e"})
        accepted.push_back(writer->Enqueue(line));
    EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(writer->droppedCount(), 2u);

    sink.release.set_value();
    // Flush returns once the queued lines and the drop notice have reached the sink, so written
    // can then be read without the lock.
    writer->Flush();
    const std::vector<std::string> lines = SplitLines(sink.written);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"first", "a", "b", "c"}));
    // The gap is marked where it happened, after the lines that were kept.
    const Json notice = Json::parse(lines[4]);
    EXPECT_EQ(notice["event"], "analytics_dropped");
    EXPECT_EQ(notice["value"], 2.0);
    EXPECT_EQ(log.Count("2 events dropped"), 1u);
    // The notice counts as a written line: "first", "a", "b", "c" and the notice make 5.
    EXPECT_EQ(writer->writtenCount(), 5u);

    // Space again: nothing more is dropped, and no second notice is written.
    EXPECT_TRUE(writer->Enqueue("f"));
    writer.reset(); // writes what is queued before stopping
    EXPECT_EQ(SplitLines(sink.written).back(), "f");
    EXPECT_EQ(SplitLines(sink.written).size(), 6u);
}

TEST(AnalyticsWriter, AppendsToTheFileAndCountsWhatItCannotWrite) {
    const fs::path dir = TempDir("append");
    const fs::path file = dir / "out.jsonl";
    // The temporary stream closes at the end of this statement, so "kept" is on disk before the
    // writer appends.
    std::ofstream(file) << "kept\n";
    {
        AnalyticsWriter writer(AnalyticsWriter::AppendToFile(file));
        writer.Enqueue("one");
        writer.Enqueue("two");
    }
    EXPECT_EQ(ReadAll(file), "kept\none\ntwo\n");

    Platform::LogCapture log;
    const fs::path missing = dir / "no such dir" / "out.jsonl";
    AnalyticsWriter writer(AnalyticsWriter::AppendToFile(missing));
    writer.Enqueue("lost");
    // Flushing after each line forces two separate batches. Sent as one batch, the two lines could
    // not show that the error is logged just once.
    writer.Flush();
    writer.Enqueue("lost too");
    writer.Flush();
    EXPECT_EQ(writer.failedCount(), 2u);
    EXPECT_EQ(writer.writtenCount(), 0u);
    // Said once, with the file and the reason, not once per batch.
    EXPECT_EQ(log.Count("cannot open " + missing.string() + ": No such file or directory"), 1u);
    fs::remove_all(dir);
}

TEST(Analytics, WritesOneLinePerReportToTheDataDirectoryAndTheLog) {
    const fs::path dir = TempDir("service");
    Platform::Application::SetPersistentDataPath(dir.string());
    // Ends any writer that is already running, so the next event starts one that uses the path set
    // above.
    LumettaSDK::Analytics::Shutdown();
    Platform::LogCapture log;

    const auto tracker = LumettaSDK::Analytics::GetLevel(4);
    tracker.ProgressionStart();
    tracker.ProgressionComplete();
    LumettaSDK::Analytics::CustomEvent("level_complete", 4.0f);
    LumettaSDK::Analytics::GetLevel(5).ProgressionFailed();
    LumettaSDK::Analytics::CustomEvent("level_failed", 5.0f);
    LumettaSDK::Analytics::Flush();

    const std::vector<std::string> lines = SplitLines(ReadAll(dir / "analytics.jsonl"));
    struct Expected {
        const char* event;
        Json level;
        Json value;
    } expected[] = {
        {"progression_start", 4, nullptr}, {"progression_complete", 4, nullptr},
        {"level_complete", nullptr, 4.0},  {"progression_failed", 5, nullptr},
        {"level_failed", nullptr, 5.0},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    // The events carry the current time, so only the shape of the timestamp can be checked.
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < lines.size(); ++i) {
        const Json line = Json::parse(lines[i]);
        std::vector<std::string> keys;
        // Json is the ordered variant, so items() follows the order in the text; the default type
        // would sort the keys and hide a wrong order.
        for (const auto& [key, value] : line.items())
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"timestamp", "event", "level", "value"})) << lines[i];
        EXPECT_TRUE(std::regex_match(line["timestamp"].get<std::string>(), stamp)) << lines[i];
        EXPECT_EQ(line["event"], expected[i].event);
        EXPECT_EQ(line["level"], expected[i].level) << lines[i];
        EXPECT_EQ(line["value"], expected[i].value) << lines[i];
        EXPECT_EQ(log.Count("Analytics: " + lines[i]), 1u) << lines[i];
    }
    EXPECT_EQ(LumettaSDK::Analytics::droppedCount(), 0u);

    // A new writer appends to what an earlier run left.
    LumettaSDK::Analytics::Shutdown();
    LumettaSDK::Analytics::CustomEvent("again", 1.0f);
    LumettaSDK::Analytics::Flush();
    EXPECT_EQ(SplitLines(ReadAll(dir / "analytics.jsonl")).size(), lines.size() + 1);

    // The writer and the data path outlive this test, so both are reset before the directory goes
    // away.
    LumettaSDK::Analytics::Shutdown();
    Platform::Application::SetPersistentDataPath("");
    fs::remove_all(dir);
}
