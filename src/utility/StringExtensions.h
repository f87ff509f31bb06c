#pragma once
// Text tests and parsing. Integers are decimal with an optional sign and surrounding white
// space; floats follow the device's number format (its decimal point and group separator, an
// exponent allowed); dates the device's date order.
#include "utility/ConvertibleExtensions.h"
#include "utility/Culture.h"
#include "utility/EnumExtensions.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Norvane::Systems::Utility {

// True for a missing (null) or zero-length text; white space counts as text.
bool EmptyOrNull(const char* text);
bool EmptyOrNull(std::string_view text);

std::optional<int32_t> TryIntParse(std::string_view text);
std::optional<int64_t> TryLongParse(std::string_view text);
std::optional<float> TryFloatParse(std::string_view text, const Culture& culture = Culture::Device());
std::optional<double> TryDoubleParse(std::string_view text, const Culture& culture = Culture::Device());
std::optional<DateTime> TryDateTimeParse(std::string_view text, const Culture& culture = Culture::Device());

// {true, value} or {false, 0}; for an enumeration, {true, member} when `text` is exactly the
// name of a defined member, else {false, default}.
template <class T> std::pair<bool, T> TryParse(std::string_view text) {
    std::optional<T> parsed;
    if constexpr (std::is_same_v<T, double>)
        parsed = TryDoubleParse(text);
    else if constexpr (std::is_same_v<T, float>)
        parsed = TryFloatParse(text);
    else if constexpr (std::is_same_v<T, int32_t>)
        parsed = TryIntParse(text);
    else if constexpr (EnumWithNames<T>)
        parsed = EnumFromName<T>(text);
    else
        static_assert(sizeof(T) == 0, "TryParse reads double, float, int or a named enumeration");
    if (parsed) return {true, *parsed};
    return {false, T{}};
}

// The parsed number, or 0 when the text is not one.
int32_t IntParse(std::string_view text);
float FloatParse(std::string_view text);
double DoubleParse(std::string_view text);

[[noreturn]] void ThrowNotANumber(std::string_view text);

// The text read as an int, else a float, else a double, converted to T; std::invalid_argument
// when it is none of them.
template <class T> T NumberParse(std::string_view text) {
    if (auto i = TryIntParse(text)) return To<T>(*i);
    if (auto f = TryFloatParse(text)) return To<T>(*f);
    if (auto d = TryDoubleParse(text)) return To<T>(*d);
    ThrowNotANumber(text);
}

// The words (split at each single space) in reverse order; runs of spaces keep their empty words.
std::string ReversedWords(std::string_view text);

// std::invalid_argument "There is no first letter" for a missing or empty text.
std::string FirstLetterToUpperCase(const char* text);
std::string FirstLetterToUpperCase(std::string_view text);

} // namespace Norvane::Systems::Utility
