#pragma once
// One analytics record as a line of JSON:
//   {"timestamp":"2026-05-01T12:00:00.125Z","event":"progression_start","level":4,"value":null}
// Every line has the four keys in this order; a level or value the event has not is null.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Lumetta::QuilloSDK {

// UTC, to the millisecond.
std::string AnalyticsTimestamp(std::chrono::system_clock::time_point when);

std::string AnalyticsLine(std::chrono::system_clock::time_point when, std::string_view event,
                          std::optional<int32_t> level, std::optional<float> value);

} // namespace Lumetta::QuilloSDK
