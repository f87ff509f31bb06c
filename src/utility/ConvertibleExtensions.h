/*
 * Converts a value to a type chosen at compile time. To<T> picks its branch with if constexpr,
 * first for a string target and then by the kind of source, so a pair it does not support either
 * stops the build or throws. Integers made from texts and numbers pass through FromInteger or
 * FromFloating, which check the range before casting. The ToOr forms all wrap To and turn its
 * exceptions into a default, an empty optional or a fallback, adding no conversion rules of their
 * own. Decimal and date texts depend on Culture::Device(), so one text can convert differently on
 * two devices.
 */
#pragma once
// Conversions between numbers, booleans, texts and dates by the standard rules: numbers to
// integers round halves to even and must fit, texts are read in the device's format, a date
// converts only to and from text. To<T> raises std::invalid_argument for a text or kind that
// does not convert and std::out_of_range for a number that does not fit.
#include "utility/NumberExtensions.h"
#include "utility/TextForm.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Norvane::Systems::Utility {

namespace Convert {

// Character pointers and literals count as text too; a pointer must not be null, because
// string_view reads up to its terminator.
template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view>;
template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// The order of the tests matters: bool is an unsigned arithmetic type one byte wide on common
// platforms, so without the first test it would be reported as "Byte".
template <class T> constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::floating_point<T>)
        return "Double";
    else if constexpr (std::is_same_v<T, DateTime>)
        return "DateTime";
    else if constexpr (Text<T>)
        return "String";
    else if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1)
            return "SByte";
        else if constexpr (sizeof(T) == 2)
            return "Int16";
        else if constexpr (sizeof(T) == 4)
            return "Int32";
        else
            return "Int64";
    } else {
        if constexpr (sizeof(T) == 1)
            return "Byte";
        else if constexpr (sizeof(T) == 2)
            return "UInt16";
        else if constexpr (sizeof(T) == 4)
            return "UInt32";
        else
            return "UInt64";
    }
}

template <class T> [[noreturn]] void Overflow() {
    throw std::out_of_range(std::string("Value was either too large or too small for a ") + TypeName<T>() +
                            ".");
}

// Being noreturn lets a branch of To end here without a return value, so such a pair compiles and
// fails only when it is run.
template <class From, class To> [[noreturn]] void InvalidCast() {
    throw std::invalid_argument(std::string("Invalid cast from '") + TypeName<From>() + "' to '" +
                                TypeName<To>() + "'.");
}

// std::in_range compares by mathematical value across signedness, so -1 is refused for uint32_t
// instead of wrapping to 4294967295.
template <std::integral T> T FromInteger(auto value) {
    if (!std::in_range<T>(value)) Overflow<T>();
    return static_cast<T>(value);
}

// Rounding comes before the range check, so the rounded value decides: for uint8_t, 254.5 gives
// 254, but 255.5 rounds to 256 and overflows.
template <std::integral T> T FromFloating(double value) {
    if (std::isnan(value)) Overflow<T>();
    const double r = RoundHalfToEven(value);
    // The bounds of T as doubles: min is exact, max + 1 is the first value above the range.
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    // For 64-bit types max is not exact as a double and already rounds up to the power of two
    // above it, where adding 1.0 changes nothing. The bound is therefore still right, but only
    // with the strict `<` below.
    const double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!(r >= low && r < high)) Overflow<T>();
    return static_cast<T>(r);
}

bool ParseBoolean(std::string_view text);

} // namespace Convert

// `value` converted to T.
template <class T, class V> T To(const V& value) {
    using namespace Convert;
    if constexpr (std::is_same_v<T, std::string>) {
        return ToText(value);
    } else if constexpr (Text<V>) {
        const std::string_view text(value);
        if constexpr (std::is_same_v<T, bool>) {
            return ParseBoolean(text);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (auto d = ParseDateTime(text, Culture::Device())) return *d;
            throw std::invalid_argument("String '" + std::string(text) +
                                        "' was not recognized as a valid DateTime.");
        } else if constexpr (std::floating_point<T>) {
            std::optional<T> parsed;
            if constexpr (std::is_same_v<T, float>)
                parsed = ParseFloat(text, Culture::Device());
            else
                parsed = static_cast<std::optional<T>>(ParseDouble(text, Culture::Device()));
            if (parsed) return *parsed;
            throw std::invalid_argument("The input string '" + std::string(text) +
                                        "' was not in a correct format.");
        } else if constexpr (std::integral<T>) {
            if constexpr (std::is_signed_v<T>) {
                // A text that only the other parser accepts is a whole number outside T's range,
                // so it raises std::out_of_range; a text both refuse falls through to the format
                // error.
                if (auto n = ParseInteger(text)) return FromInteger<T>(*n);
                if (ParseUnsigned(text)) Overflow<T>();
            } else {
                if (auto n = ParseUnsigned(text)) return FromInteger<T>(*n);
                if (ParseInteger(text)) Overflow<T>();
            }
            throw std::invalid_argument("The input string '" + std::string(text) +
                                        "' was not in a correct format.");
        } else {
            // The condition depends on T, so it fails only when this branch is instantiated and
            // not whenever the header is included.
            static_assert(sizeof(T) == 0, "To<T> converts to numbers, booleans, texts and dates");
        }
    } else if constexpr (std::is_same_v<V, DateTime>) {
        if constexpr (std::is_same_v<T, DateTime>)
            return value;
        else
            InvalidCast<V, T>();
    } else if constexpr (std::is_same_v<V, bool>) {
        if constexpr (std::is_same_v<T, DateTime>)
            InvalidCast<V, T>();
        else
            return static_cast<T>(value ? 1 : 0);
    } else if constexpr (std::is_arithmetic_v<V>) {
        // Compared with zero without rounding, so 0.4 becomes true although To<int>(0.4) is 0; NaN
        // is true as well.
        if constexpr (std::is_same_v<T, bool>)
            return value != 0;
        else if constexpr (std::is_same_v<T, DateTime>)
            InvalidCast<V, T>();
        else if constexpr (std::floating_point<T>)
            return static_cast<T>(value);
        else if constexpr (std::integral<T>) {
            if constexpr (std::floating_point<V>)
                return FromFloating<T>(static_cast<double>(value));
            else
                return FromInteger<T>(value);
        } else {
            static_assert(sizeof(T) == 0, "To<T> converts to numbers, booleans, texts and dates");
        }
    } else {
        static_assert(sizeof(V) == 0, "To<T> converts numbers, booleans, texts and dates");
    }
}

// The conversion, or T's default value when it fails.
template <class T, class V> T ToOrDefault(const V& value) {
    // std::invalid_argument and std::out_of_range both derive from std::logic_error, so one
    // handler covers every failure To raises itself. Others, such as std::bad_alloc, still reach
    // the caller.
    try {
        return To<T>(value);
    } catch (const std::logic_error&) {
        return T{};
    }
}

// True and the conversion in `result`, or false and T's default value. (An out parameter
// because a returned pair would collide with the form above.)
template <class T, class V> bool ToOrDefault(const V& value, T& result) {
    try {
        result = To<T>(value);
        return true;
    } catch (const std::logic_error&) {
        result = T{};
        return false;
    }
}

// Unlike ToOrDefault, this keeps a failure apart from a real zero, false or empty text.
template <class T, class V> std::optional<T> ToOrNull(const V& value) {
    try {
        return To<T>(value);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

// `result` is overwritten either way, so a value it held before the call does not survive a
// failure.
template <class T, class V> bool ToOrNull(const V& value, std::optional<T>& result) {
    result = ToOrNull<T>(value);
    return result.has_value();
}

// {true, the conversion} or {false, other}.
template <class T, class V> std::pair<bool, T> ToOrOther(const V& value, const T& other) {
    // `other` is copied only when the conversion fails.
    try {
        return {true, To<T>(value)};
    } catch (const std::logic_error&) {
        return {false, other};
    }
}

} // namespace Norvane::Systems::Utility
