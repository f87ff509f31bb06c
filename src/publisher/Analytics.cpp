/*
 * Turns game reports into JSON lines, logs them and hands them to a background file writer. The
 * public calls share one Service, whose lock guards the writer and the two opt-out flags. The
 * writer is made by the first permitted report, not at startup, and Shutdown destroys it so that a
 * later report can make another.
 */
#include "publisher/Analytics.h"

#include "platform/log/EngineLog.h"
#include "platform/storage/Storage.h"
#include "publisher/AnalyticsLine.h"
#include "publisher/AnalyticsWriter.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace Lumetta::QuilloSDK {
namespace {

struct Service {
    std::mutex lock;
    std::unique_ptr<AnalyticsWriter> writer;
    // The data directory could not be made: reports go to the log only until Shutdown.
    bool unavailable = false;
    // Reporting is on until one of the setters turns it off.
    bool consent = true;
    bool optedOut = false;
};

// Never destroyed: at exit the writer is stopped by the handler below, which runs before the
// engine log (made before the writer, by the first report's log line) is torn down.
Service& service() {
    static Service* s = new Service;
    return *s;
}

void StopAtExit() {
    LumettaSDK::Analytics::Shutdown();
}

// A report carries a level or a value, and the one it lacks is passed as nullopt.
void Record(std::string_view event, std::optional<int32_t> level, std::optional<float> value) {
    Service& s = service();
    std::unique_lock lock(s.lock);
    if (!s.consent || s.optedOut) return;
    // Formatting and logging are done unlocked so that threads reporting at once do not hold each
    // other up; their lines may therefore be queued in another order than their timestamps.
    lock.unlock();
    const std::string line = AnalyticsLine(std::chrono::system_clock::now(), event, level, value);
    Platform::EngineLog::Info("Analytics: " + line);
    lock.lock();
    if (!s.writer && !s.unavailable) {
        try {
            const auto path = Platform::Storage::PathOf(LumettaSDK::Analytics::FileName);
            s.writer = std::make_unique<AnalyticsWriter>(AnalyticsWriter::AppendToFile(path));
            // A function-local static, so the handler is registered once even when Shutdown and a
            // later report create further writers.
            static const bool registered = std::atexit(StopAtExit) == 0;
            (void)registered;
        } catch (const Platform::FileError& e) {
            // Remembered so that the failure is logged once and not retried on every report.
            s.unavailable = true;
            Platform::EngineLog::Error(std::string("Analytics: ") + e.what() +
                                       "; reports go to the log only");
        }
    }
    if (s.writer) s.writer->Enqueue(line);
}

} // namespace

void LevelTracker::ProgressionStart() const {
    Record("progression_start", _level, std::nullopt);
}
void LevelTracker::ProgressionComplete() const {
    Record("progression_complete", _level, std::nullopt);
}
void LevelTracker::ProgressionFailed() const {
    Record("progression_failed", _level, std::nullopt);
}

void LumettaSDK::Analytics::CustomEvent(std::string_view eventName, float eventValue) {
    Record(eventName, std::nullopt, eventValue);
}

void LumettaSDK::Analytics::SetPlayerConsent(bool consent) {
    Service& s = service();
    std::lock_guard lock(s.lock);
    s.consent = consent;
}

void LumettaSDK::Analytics::SetOptedOutForRun(bool optedOut) {
    Service& s = service();
    std::lock_guard lock(s.lock);
    s.optedOut = optedOut;
}

bool LumettaSDK::Analytics::enabled() {
    Service& s = service();
    std::lock_guard lock(s.lock);
    return s.consent && !s.optedOut;
}

void LumettaSDK::Analytics::Flush() {
    Service& s = service();
    std::lock_guard lock(s.lock);
    // The lock is kept during the wait, so Shutdown cannot destroy the writer while it is being
    // flushed.
    if (s.writer) s.writer->Flush();
}

void LumettaSDK::Analytics::Shutdown() {
    Service& s = service();
    std::lock_guard lock(s.lock);
    // The writer's destructor drains the queue and joins its thread. That thread does not take
    // this lock, so joining under it cannot deadlock.
    s.writer.reset();
    s.unavailable = false;
}

uint64_t LumettaSDK::Analytics::droppedCount() {
    Service& s = service();
    std::lock_guard lock(s.lock);
    // The count lives in the writer, so it is 0 before the first report and again after Shutdown.
    return s.writer ? s.writer->droppedCount() : 0;
}

} // namespace Lumetta::QuilloSDK
