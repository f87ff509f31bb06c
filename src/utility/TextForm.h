#pragma once
// Reading and writing values as text in a culture's format: the ground under the string
// parsing and the conversions.
#include "utility/Culture.h"

#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Norvane::Systems::Utility {

// A calendar date and time of day without a time zone.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

// Decimal, optional sign, surrounding white space; none on bad syntax or overflow.
std::optional<int64_t> ParseInteger(std::string_view text);
// As ParseInteger, for the unsigned range ("-0" is 0).
std::optional<uint64_t> ParseUnsigned(std::string_view text);
// Sign, group separators in the integer part, decimal point, exponent, surrounding white space,
// and "Infinity"/"NaN" in any case. Too large a value is an infinity, not a failure.
std::optional<double> ParseDouble(std::string_view text, const Culture& culture);
std::optional<float> ParseFloat(std::string_view text, const Culture& culture);
// Day, month and year as numbers in the culture's order (or year first with four digits),
// separated by '/', '-' or '.', then optionally a time "H:mm[:ss[.fff]]" with AM/PM.
std::optional<DateTime> ParseDateTime(std::string_view text, const Culture& culture);

// Shortest text that reads back as the same value; exponent form ("1E+15", "1E-05") for
// magnitudes from 1e15 up and below 1e-4.
std::string ToText(double value, const Culture& culture = Culture::Device());
std::string ToText(float value, const Culture& culture = Culture::Device());
std::string ToText(DateTime value, const Culture& culture = Culture::Device());
inline std::string ToText(bool value) {
    return value ? "True" : "False";
}
inline std::string ToText(std::string_view value) {
    return std::string(value);
}
inline std::string ToText(const char* value) {
    return value ? std::string(value) : std::string();
}
inline std::string ToText(const std::string& value) {
    return value;
}
template <std::integral T>
requires(!std::is_same_v<T, bool>) std::string ToText(T value) {
    return std::to_string(value);
}
template <class T>
requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
         requires(std::ostream & os, const T& v) { os << v; }) std::string ToText(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace Norvane::Systems::Utility
