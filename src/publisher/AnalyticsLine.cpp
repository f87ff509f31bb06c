/*
 * Formats one report as a single line of JSON, with a UTC timestamp built by hand from whole
 * seconds and a millisecond remainder.
 */
#include "publisher/AnalyticsLine.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace Lumetta::QuilloSDK {

std::string AnalyticsTimestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(when);
    // Rounding down, not towards zero, keeps the remainder within 0 to 999 before 1970 too: -0.250
    // s becomes second -1 plus 750 ms.
    const auto whole = floor<std::chrono::seconds>(ms);
    const std::time_t seconds = system_clock::to_time_t(whole);
    const int millis = static_cast<int>((ms - whole).count());
    std::tm utc{};
    // The reentrant form is needed because lines are formatted on reporting threads and on the
    // writer's thread.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string AnalyticsLine(std::chrono::system_clock::time_point when, std::string_view event,
                          std::optional<int32_t> level, std::optional<float> value) {
    // Keeps keys in insertion order; the library's default object type would sort them.
    nlohmann::ordered_json line;
    line["timestamp"] = AnalyticsTimestamp(when);
    line["event"] = std::string(event);
    line["level"] = level ? nlohmann::ordered_json(*level) : nlohmann::ordered_json(nullptr);
    line["value"] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    // Event names come from game code; a stray byte must not make the whole line unreadable.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Lumetta::QuilloSDK
