#pragma once
// The publisher's analytics, kept on the device: every report becomes one JSON line in
// "analytics.jsonl" in the application data directory (see AnalyticsLine.h) and a line in the
// engine log. Nothing is sent anywhere. Reporting never waits for the disk; the file is written
// by a background writer that drops (and counts) what it cannot keep up with.
#include <cstdint>
#include <string_view>

namespace Lumetta::QuilloSDK {

// Progression of one level number; cheap to make and copy.
class LevelTracker {
public:
    explicit LevelTracker(int32_t levelNumber) : _level(levelNumber) {}

    void ProgressionStart() const;
    void ProgressionComplete() const;
    void ProgressionFailed() const;

    int32_t levelNumber() const { return _level; }

private:
    int32_t _level;
};

class LumettaSDK {
public:
    class Analytics {
    public:
        static constexpr const char* FileName = "analytics.jsonl";

        static LevelTracker GetLevel(int32_t levelNumber) { return LevelTracker(levelNumber); }
        static void CustomEvent(std::string_view eventName, float eventValue);

        // Two ways to opt out, both read on every report: the player's setting and the
        // command line's --no-analytics. Either one off, a report reaches neither the file nor
        // the log, and no file is created.
        static void SetPlayerConsent(bool consent);
        static void SetOptedOutForRun(bool optedOut);
        static bool enabled();

        // Waits until everything reported so far has been written (quitting, tests).
        static void Flush();
        // Writes what is queued and stops the writer; the next report starts a new one in the
        // data directory of that moment.
        static void Shutdown();
        // Reports lost to a full queue since the writer started.
        static uint64_t droppedCount();
    };
};

} // namespace Lumetta::QuilloSDK
