/*
 * Reads numbers and dates from text and writes them back, with the culture supplying the decimal
 * point, group separator and date order. Integers are read as a sign and a 64-bit magnitude, and
 * the signed and unsigned parsers then apply their own limits. Floating text is first rewritten by
 * Normalise into the neutral form std::from_chars expects; what it rejects gets a second chance as
 * an infinity or NaN. Dates are consumed from the front of a shrinking view, field by field, with
 * any time of day left to ParseTimeOfDay. Bad syntax gives an empty optional, not an exception.
 */
#include "utility/TextForm.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Norvane::Systems::Utility {

namespace {

bool IsWhite(char c) {
    // The range from tab to carriage return also covers newline, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only, so the result does not depend on a locale.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Sign and magnitude of a decimal integer, or false.
bool ReadInteger(std::string_view text, bool& negative, uint64_t& magnitude) {
    std::string_view s = Trim(text);
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches blank text and a sign standing alone.
    if (s.empty()) return false;
    magnitude = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently.
        // After 1844674407370955161 a digit 5 still fits and reaches the 64-bit maximum, while a 6
        // is refused.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

// Rewrites a number in the culture's format into the form std::from_chars reads; false on bad
// syntax. `order` is the decimal exponent of the leading digit, for telling overflow from
// underflow.
bool Normalise(std::string_view text, const Culture& culture, std::string& out, long& order) {
    std::string_view s = Trim(text);
    out.clear();
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        // A leading plus is dropped because std::from_chars does not accept one there.
        if (s.front() == '-') out.push_back('-');
        s.remove_prefix(1);
    }
    size_t i = 0;
    bool digits = false;
    long intDigits = 0;
    long leadingZeros = 0;
    bool nonZero = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            digits = true;
            out.push_back(c);
            if (c != '0') nonZero = true;
            // Counting starts at the first nonzero digit, so "007" has one integer digit.
            if (nonZero) ++intDigits;
        } else if (culture.groupSeparator != '\0' && c == culture.groupSeparator && digits) {
            // Separators are skipped anywhere after the first digit without checking group sizes:
            // with ',' as separator, "1,2,3" reads as 123.
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == culture.decimalPoint) {
        out.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            digits = true;
            out.push_back(s[i]);
            // Zeros after the point matter to the order only until a nonzero digit has been seen.
            if (!nonZero) {
                if (s[i] != '0')
                    nonZero = true;
                else
                    ++leadingZeros;
            }
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, "." does not.
    if (!digits) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out.push_back('e');
        ++i;
        bool negativeExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExp = s[i] == '-';
            out.push_back(s[i]);
            ++i;
        }
        if (i >= s.size() || !IsDigit(s[i])) return false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            out.push_back(s[i]);
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (negativeExp) exponent = -exponent;
    }
    if (i != s.size()) return false;
    // "1234.5" gives 3 and "0.00012" gives -4, before the written exponent is added; "0.05e3"
    // gives -2 + 3 = 1, as 50 should.
    order = (intDigits > 0 ? intDigits - 1 : -(leadingZeros + 1)) + exponent;
    return true;
}

template <class F> std::optional<F> SpecialValue(std::string_view text) {
    // Starts again from the original text, because Normalise may have stopped halfway. A sign
    // before NaN is accepted and has no effect.
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (EqualsIgnoreCase(s, "Infinity"))
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    if (EqualsIgnoreCase(s, "NaN")) return std::numeric_limits<F>::quiet_NaN();
    return std::nullopt;
}

template <class F> std::optional<F> ParseFloating(std::string_view text, const Culture& culture) {
    std::string normal;
    long order = 0;
    if (!Normalise(text, culture, normal, order)) return SpecialValue<F>(text);
    F value{};
    const char* first = normal.data();
    const char* last = normal.data() + normal.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // Too large and too small both report this code and leave `value` unset, so the order decides:
    // 1e400 becomes infinity, 1e-400 zero. The sign is kept in both cases, and `normal` cannot be
    // empty here because Normalise demands a digit.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = normal.front() == '-';
        if (order > 0)
            value = std::numeric_limits<F>::infinity();
        else
            value = F(0);
        return negative ? -value : value;
    }
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

// Reads 1 to `maxDigits` digits.
bool ReadNumber(std::string_view& s, int maxDigits, int& value, int& count) {
    value = 0;
    count = 0;
    // A longer run of digits is not refused here. The surplus stays in `s` and fails the caller's
    // next test.
    while (!s.empty() && IsDigit(s.front()) && count < maxDigits) {
        value = value * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++count;
    }
    return count > 0;
}

std::optional<std::chrono::milliseconds> ParseTimeOfDay(std::string_view s) {
    using namespace std::chrono;
    int hour = 0, minute = 0, second = 0, millis = 0, n = 0;
    if (!ReadNumber(s, 2, hour, n)) return std::nullopt;
    if (s.empty() || s.front() != ':') return std::nullopt;
    s.remove_prefix(1);
    if (!ReadNumber(s, 2, minute, n) || n != 2) return std::nullopt;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, second, n) || n != 2) return std::nullopt;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            int fraction = 0;
            if (!ReadNumber(s, 7, fraction, n)) return std::nullopt;
            // Scales the fraction to milliseconds: "5" becomes 500, and "1234567" is cut, not
            // rounded, to 123.
            for (int k = n; k < 3; ++k)
                fraction *= 10;
            for (int k = 3; k < n; ++k)
                fraction /= 10;
            millis = fraction;
        }
    }
    s = Trim(s);
    if (!s.empty()) {
        const bool am = EqualsIgnoreCase(s, "AM"), pm = EqualsIgnoreCase(s, "PM");
        // With a marker the hour must be on the 12-hour clock, so "13:00 PM" is refused.
        if ((!am && !pm) || hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
}

std::string Pad(int value, int width) {
    std::string s = std::to_string(value);
    // The width is a minimum: 5 becomes "05" at width 2, while 308 stays whole.
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

template <class F> std::string FloatingText(F value, const Culture& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    // Without a precision argument, to_chars writes the fewest digits that read back as the same
    // value.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec;
    // buffer holds "-d.ddde+XX": split into sign, digits and exponent.
    std::string_view sci(buffer, static_cast<size_t>(end - buffer));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    const int exponent = std::stoi(std::string(sci.substr(e + 1)));
    std::string out = negative ? "-" : "";
    // Exponent form: digits "15" with exponent 20 give "1.5E+20".
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += culture.decimalPoint;
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        out += Pad(exponent < 0 ? -exponent : exponent, 2);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += culture.decimalPoint;
        // 0.0012 has digits "12" and exponent -3, so two zeros go between the point and the
        // digits.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    // 1200 has only the digits "12" and is filled up with zeros; 1234.5 has more digits than its
    // four integer places and is split by the point.
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits, 0, intDigits);
        out += culture.decimalPoint;
        out.append(digits, intDigits);
    }
    return out;
}

} // namespace

std::optional<int64_t> ParseInteger(std::string_view text) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadInteger(text, negative, magnitude)) return std::nullopt;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative) {
        // The negative side reaches one further than the positive. That one magnitude has no
        // positive int64_t to negate, so the minimum is returned directly.
        if (magnitude > maxPositive + 1) return std::nullopt;
        return magnitude == maxPositive + 1 ? std::numeric_limits<int64_t>::min()
                                            : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > maxPositive) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<uint64_t> ParseUnsigned(std::string_view text) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadInteger(text, negative, magnitude)) return std::nullopt;
    if (negative && magnitude != 0) return std::nullopt;
    return magnitude;
}

std::optional<double> ParseDouble(std::string_view text, const Culture& culture) {
    return ParseFloating<double>(text, culture);
}

std::optional<float> ParseFloat(std::string_view text, const Culture& culture) {
    // Reads straight into a float instead of narrowing a double, so the text is rounded once and
    // the float's own range applies: 1e39 becomes infinity.
    return ParseFloating<float>(text, culture);
}

std::optional<DateTime> ParseDateTime(std::string_view text, const Culture& culture) {
    using namespace std::chrono;
    std::string_view s = Trim(text);
    int fields[3] = {};
    int widths[3] = {};
    char separator = 0;
    for (int k = 0; k < 3; ++k) {
        if (!ReadNumber(s, 4, fields[k], widths[k])) return std::nullopt;
        if (k == 2) break;
        if (s.empty() || (s.front() != '/' && s.front() != '-' && s.front() != '.')) return std::nullopt;
        // Both separators must match, so "1/2-2024" is refused.
        if (separator && s.front() != separator) return std::nullopt;
        separator = s.front();
        s.remove_prefix(1);
    }
    int y = 0, m = 0, d = 0, yearWidth = 0;
    // Four digits in front mean a year whatever the culture says, so "2024-03-05" is 5 March
    // everywhere.
    if (widths[0] == 4 || culture.dateOrder == DateOrder::YearMonthDay) {
        y = fields[0], m = fields[1], d = fields[2], yearWidth = widths[0];
    } else if (culture.dateOrder == DateOrder::DayMonthYear) {
        d = fields[0], m = fields[1], y = fields[2], yearWidth = widths[2];
    } else {
        m = fields[0], d = fields[1], y = fields[2], yearWidth = widths[2];
    }
    if (yearWidth == 3) return std::nullopt;
    // Short years fall between 1950 and 2049: 49 becomes 2049 and 50 becomes 1950.
    if (yearWidth <= 2) y += y < 50 ? 2000 : 1900;
    const year_month_day date{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    // ok() checks the day against the length of the month, leap years included, so 29 February
    // 2023 is refused.
    if (y < 1 || !date.ok()) return std::nullopt;
    milliseconds timeOfDay{0};
    if (!s.empty()) {
        // The text was trimmed at the start, so anything left must be a 'T' or white space
        // followed by a time.
        if (s.front() != 'T' && !IsWhite(s.front())) return std::nullopt;
        s.remove_prefix(1);
        s = Trim(s);
        auto t = ParseTimeOfDay(s);
        if (!t) return std::nullopt;
        timeOfDay = *t;
    }
    return DateTime(local_days(date).time_since_epoch() + timeOfDay);
}

std::string ToText(double value, const Culture& culture) {
    return FloatingText(value, culture);
}

std::string ToText(float value, const Culture& culture) {
    return FloatingText(value, culture);
}

std::string ToText(DateTime value, const Culture& culture) {
    using namespace std::chrono;
    // floor rounds towards the past, which keeps the time of day from going negative before 1970:
    // -1 ms is 23:59:59.999 on 31 December 1969.
    const auto dayStart = floor<days>(value);
    const year_month_day date{dayStart};
    const hh_mm_ss<milliseconds> time{value - dayStart};
    const std::string y = Pad(static_cast<int>(date.year()), 4);
    const std::string m = Pad(static_cast<int>(static_cast<unsigned>(date.month())), 2);
    const std::string d = Pad(static_cast<int>(static_cast<unsigned>(date.day())), 2);
    std::string out;
    switch (culture.dateOrder) {
    case DateOrder::DayMonthYear:
        out = d + "/" + m + "/" + y;
        break;
    case DateOrder::MonthDayYear:
        out = m + "/" + d + "/" + y;
        break;
    case DateOrder::YearMonthDay:
        out = y + "-" + m + "-" + d;
        break;
    }
    out += " " + Pad(static_cast<int>(time.hours().count()), 2) + ":" +
           Pad(static_cast<int>(time.minutes().count()), 2) + ":" +
           Pad(static_cast<int>(time.seconds().count()), 2);
    // Padding to three digits keeps 5 ms as ".005", which ParseDateTime reads back as 5 ms.
    if (time.subseconds().count() != 0) out += "." + Pad(static_cast<int>(time.subseconds().count()), 3);
    return out;
}

} // namespace Norvane::Systems::Utility
