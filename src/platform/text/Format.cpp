/*
 * Turns numbers, text, booleans and characters into strings from "{index,alignment:specifier}"
 * templates. FormatListInto walks the template and hands each valid item to FormatOne, which picks
 * plain default text, a one-letter standard specifier or a custom digit pattern. Finite numbers
 * other than hex output become a Decimal first, so rounding, grouping and exponents work on
 * decimal characters instead of on binary floating point. The order is to build the Decimal, scale
 * it, round it, and only then take its sign and digits. Malformed items are logged and copied to
 * the output unchanged.
 */
#include "platform/text/Format.h"

#include "platform/log/EngineLog.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace Platform {
namespace {

// Decimal digits in place: a double's exact value has at most 767 significant ones, and a
// number formatted every frame should not touch the heap for them.
class Digits {
public:
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    void clear() { _size = 0; }
    char operator[](size_t i) const { return _chars[i]; }
    char& operator[](size_t i) { return _chars[i]; }
    void push_back(char c) {
        assert(_size < _chars.size());
        _chars[_size++] = c;
    }
    // Only ever cuts: a size above the current one changes nothing, so characters beyond _size are
    // never exposed.
    void Shorten(size_t size) { _size = std::min(size, _size); }
    void DropFront(size_t count) {
        // The two ranges overlap, which memmove allows and memcpy does not.
        std::memmove(_chars.data(), _chars.data() + count, _size - count);
        _size -= count;
    }
    void PushFront(char c) {
        assert(_size < _chars.size());
        std::memmove(_chars.data() + 1, _chars.data(), _size);
        _chars[0] = c;
        ++_size;
    }
    std::string_view view() const { return {_chars.data(), _size}; }

private:
    // Left uninitialised; only the first _size characters have meaning. ExactDecimal is the
    // largest user, with 768 digits before trimming.
    std::array<char, 800> _chars;
    size_t _size = 0;
};

// A decimal number: value = 0.d1d2d3... x 10^scale. Digits carry no leading or trailing zeros;
// zero has no digits.
struct Decimal {
    // Kept for zero as well, since -0.0 and values rounded to zero carry it; Sign is what leaves
    // the minus out.
    bool negative = false;
    Digits digits;
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the rule that digits have no zeros at either end. Each leading zero dropped lowers the
// scale by one, while trailing zeros do not affect it: "00120" with scale 3 becomes "12" with
// scale 1, both 1.2.
void Trim(Decimal& d) {
    size_t first = d.digits.view().find_first_not_of('0');
    if (first == std::string_view::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.DropFront(first);
    d.scale -= static_cast<int>(first);
    d.digits.Shorten(d.digits.view().find_last_not_of('0') + 1);
}

// Reads the digits and exponent of to_chars' scientific form, "d.ddde+XX".
Decimal FromScientific(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa)
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        // from_chars accepts a minus sign but not a plus, so the plus has to go first.
        if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    }
    // The scientific form has one digit before the point and Decimal has none, hence the extra
    // one: "1.5e+02" gives digits "15" and scale 3, that is 0.15 x 10^3.
    d.scale = exponent + 1;
    Trim(d);
    return d;
}

// Every digit of the binary value (a double has at most 767 significant ones).
Decimal ExactDecimal(double v) {
    char buf[800];
    // Precision 767 means one digit before the point and 767 after it; with the point and exponent
    // that still fits in 800 characters. The sign is taken separately by signbit, which also sees
    // it on -0.0.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 767);
    return FromScientific(std::string_view(buf, r.ptr - buf), std::signbit(v));
}

// The fewest digits that read back as the same float or double.
Decimal ShortestDecimal(double v, bool single) {
    char buf[64];
    // The narrowing matters: 0.1f gives "0.1" as a float, but 0.10000000149011612 when its value
    // is treated as a double.
    auto r = single ? std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<float>(v)),
                                    std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, r.ptr - buf), std::signbit(v));
}

Decimal IntegerDecimal(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    for (const char* c = buf; c != r.ptr; ++c)
        d.digits.push_back(*c);
    // All the digits stand before the point, so the scale is their count, taken before Trim
    // removes trailing zeros: 1200 becomes "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// Keeps `count` significant digits, half away from zero (the digits are exact, so a 5 in the
// first dropped place means at least half).
void RoundTo(Decimal& d, int count) {
    if (d.IsZero() || count >= static_cast<int>(d.digits.size())) return;
    // The first kept place lies more than one position above the first digit, so the value is
    // below half a unit and becomes zero: 0.004 to one decimal has scale -2 and count -1. A count
    // of 0 still goes on, because 0.06 must round up to 0.1.
    if (count < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[count] >= '5';
    d.digits.Shorten(static_cast<size_t>(count));
    // The carry runs left through the nines. 9.96 to two digits keeps "99", turns it into "00",
    // then gains a '1' in front and one more in scale, giving 10. With a count of 0 the loop is
    // skipped and the '1' is the whole result.
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.PushFront('1');
            ++d.scale;
        } else {
            ++d.digits[i];
        }
    }
    Trim(d);
}

void RoundToDecimals(Decimal& d, int decimals) {
    // The scale counts the digits before the point, so adding the decimals gives the significant
    // digits to keep: 123.456 to two decimals keeps 3 + 2 = 5, giving 123.46. The sum may be
    // negative, which RoundTo handles.
    RoundTo(d, d.scale + decimals);
}

char DigitAt(const Decimal& d, int i) {
    // Positions outside the stored digits read as zero. That gives back the zeros Trim removed and
    // those between the point and the first digit, so callers may pass negative or large
    // positions.
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string IntegerPart(const Decimal& d) {
    // Values below 1 have no digits before the point but still show one zero. Otherwise trimmed
    // zeros come back: "12" with scale 4 gives "1200".
    if (d.scale <= 0) return "0";
    std::string s;
    for (int i = 0; i < d.scale; ++i)
        s.push_back(DigitAt(d, i));
    return s;
}

std::string Group(const std::string& integer) {
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before a digit when the number of digits still to write is a multiple of
        // three: 1234567 gets them with 6 and 3 left.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[i]);
    }
    return out;
}

// The first decimal sits at position d.scale, which is negative for small values: 0.05 has scale
// -1, so two decimals read positions -1 and 0 and give "05". Digits past the count are cut off, so
// the caller rounds first.
std::string Fraction(const Decimal& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i)
        s.push_back(DigitAt(d, d.scale + i));
    return s;
}

std::string Sign(const Decimal& d) {
    // Must be asked after rounding: -0.001 to two decimals is then zero and prints as "0.00"
    // without a minus.
    return d.negative && !d.IsZero() ? "-" : "";
}

std::string FixedText(Decimal d, int decimals, bool grouped) {
    RoundToDecimals(d, decimals);
    std::string integer = IntegerPart(d);
    std::string s = Sign(d) + (grouped ? Group(integer) : integer);
    if (decimals > 0) s += "." + Fraction(d, decimals);
    return s;
}

std::string Exponent(int e, char letter, int minDigits) {
    std::string digits = std::to_string(std::abs(e));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string(1, letter) + (e < 0 ? "-" : "+") + digits;
}

std::string ScientificText(Decimal d, int decimals, char letter) {
    RoundTo(d, decimals + 1);
    std::string s = Sign(d) + DigitAt(d, 0);
    if (decimals > 0) {
        s.push_back('.');
        for (int i = 1; i <= decimals; ++i)
            s.push_back(DigitAt(d, i));
    }
    // The exponent is one below the scale because one digit stands before the point. Zero has
    // scale 0 and would otherwise show an exponent of -1.
    return s + Exponent(d.IsZero() ? 0 : d.scale - 1, letter, 3);
}

// Shortest digits, switching to an exponent when the point lies beyond maxDigits or more than
// three zeros follow it.
std::string GeneralText(const Decimal& d, int maxDigits, char letter) {
    if (d.IsZero()) return "0";
    int point = d.scale;
    // 0.0001234 has scale -3 and stays plain; 0.00001234 has scale -4 and becomes 1.234E-05. On
    // the large side 1E+15 has scale 16, beyond a limit of 15.
    bool scientific = point > maxDigits || point < -3;
    if (scientific) point = 1;
    std::string s = Sign(d);
    const int n = static_cast<int>(d.digits.size());
    if (point > 0) {
        for (int i = 0; i < point; ++i)
            s.push_back(DigitAt(d, i));
    } else {
        s.push_back('0');
    }
    // Only when digits remain to the right of the point, so whole numbers end without one. A
    // negative point first writes that many zeros.
    if (n > point) {
        s.push_back('.');
        for (int i = point; i < 0; ++i)
            s.push_back('0');
        for (int i = std::max(point, 0); i < n; ++i)
            s.push_back(d.digits[i]);
    }
    if (scientific) s += Exponent(d.scale - 1, letter, 2);
    return s;
}

std::string Padded(std::string digits, int width) {
    // A width of -1, meaning no precision was given, leaves the digits as they are.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string Hex(uint64_t v, int bits, int width, bool upper) {
    // Cuts a sign-extended negative to the argument's own width, so -1 in 32 bits gives eight f
    // digits. A shift by 64 would be undefined, so full-width values skip the mask.
    if (bits < 64) v &= (uint64_t{1} << bits) - 1;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    // The body runs at least once, so zero yields "0" instead of an empty string.
    do {
        s.insert(s.begin(), alphabet[v & 15]);
        v >>= 4;
    } while (v);
    return Padded(std::move(s), width);
}

bool IsInteger(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Signed || a.kind() == FormatArg::Kind::Unsigned;
}

bool IsNumber(const FormatArg& a) {
    return IsInteger(a) || a.kind() == FormatArg::Kind::Single || a.kind() == FormatArg::Kind::Double;
}

Decimal ExactOf(const FormatArg& a) {
    switch (a.kind()) {
    case FormatArg::Kind::Signed: {
        int64_t v = a.AsSigned();
        // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating
        // it as signed would overflow.
        uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        return IntegerDecimal(magnitude, v < 0);
    }
    case FormatArg::Kind::Unsigned:
        return IntegerDecimal(a.AsUnsigned(), false);
    default:
        return ExactDecimal(a.AsDouble());
    }
}

Decimal ShortestOf(const FormatArg& a) {
    if (IsInteger(a)) return ExactOf(a);
    return ShortestDecimal(a.AsDouble(), a.kind() == FormatArg::Kind::Single);
}

// The largest scale still written without an exponent. The largest uint64_t has 20 digits, so
// integers stay plain by default.
int DefaultGeneralDigits(const FormatArg& a) {
    switch (a.kind()) {
    case FormatArg::Kind::Single:
        return 7;
    case FormatArg::Kind::Double:
        return 15;
    default:
        return 20;
    }
}

// Has to come before any conversion to Decimal: to_chars writes letters for these values, and
// FromScientific would store them as digits.
std::optional<std::string> NonFinite(const FormatArg& a) {
    if (IsInteger(a)) return std::nullopt;
    double v = a.AsDouble();
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

std::string DefaultText(const FormatArg& a) {
    switch (a.kind()) {
    case FormatArg::Kind::Bool:
        return a.AsBool() ? "True" : "False";
    case FormatArg::Kind::Char:
        return std::string(1, a.AsChar());
    case FormatArg::Kind::String:
        return std::string(a.AsString());
    default: {
        if (auto nonFinite = NonFinite(a)) return *nonFinite;
        Decimal d = ShortestOf(a);
        // The limit grows with the digits really needed: the float 12345678 has eight, and a limit
        // of 7 would force an exponent on it.
        return GeneralText(d, std::max(DefaultGeneralDigits(a), static_cast<int>(d.digits.size())), 'E');
    }
    }
}

void Warn(std::string_view what, std::string_view format) {
    EngineLog::Warning("Format: " + std::string(what) + " in \"" + std::string(format) + "\"");
}

// A standard specifier: one letter and up to two digits of precision.
bool ParseStandard(std::string_view spec, char& letter, int& precision) {
    // Returns false for anything that is not a letter with at most two digits, and FormatOne then
    // reads the specifier as a custom pattern. A precision of -1 tells Standard to use its own
    // default.
    if (spec.empty() || spec.size() > 3) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (spec.size() > 1) {
        int p = 0;
        for (char d : spec.substr(1)) {
            if (d < '0' || d > '9') return false;
            p = p * 10 + (d - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

// An empty result means the letter is unknown or does not fit the type, such as 'D' on a double;
// FormatOne then warns and uses the default text. The letter's case only affects hex digits and
// the exponent sign letter.
std::optional<std::string> Standard(const FormatArg& a, char letter, int precision) {
    const bool upper = letter >= 'A' && letter <= 'Z';
    const char kind = static_cast<char>(upper ? letter : letter - 'a' + 'A');
    switch (kind) {
    case 'D':
        if (!IsInteger(a)) return std::nullopt;
        {
            Decimal d = ExactOf(a);
            // The sign stays outside the padding, so -5 with D3 gives "-005".
            return Sign(d) + Padded(IntegerPart(d), precision);
        }
    case 'X':
        if (!IsInteger(a)) return std::nullopt;
        return Hex(a.kind() == FormatArg::Kind::Signed ? static_cast<uint64_t>(a.AsSigned()) : a.AsUnsigned(),
                   a.bits(), precision, upper);
    case 'N':
        return FixedText(ExactOf(a), precision < 0 ? 2 : precision, true);
    case 'F':
        return FixedText(ExactOf(a), precision < 0 ? 2 : precision, false);
    case 'E':
        return ScientificText(ExactOf(a), precision < 0 ? 6 : precision, upper ? 'E' : 'e');
    case 'P': {
        Decimal d = ExactOf(a);
        // Multiplies by 100 by moving the point, with no rounding error: 0.256 becomes 25.60 %.
        // Zero must keep scale 0, or IntegerPart would write "00".
        if (!d.IsZero()) d.scale += 2;
        return FixedText(std::move(d), precision < 0 ? 2 : precision, true) + " %";
    }
    case 'G':
    case 'R': {
        if (kind == 'R' || precision <= 0) {
            Decimal d = ShortestOf(a);
            return GeneralText(d, std::max(DefaultGeneralDigits(a), static_cast<int>(d.digits.size())),
                               upper ? 'E' : 'e');
        }
        // With a precision given, the exact digits are rounded and the same number limits the
        // plain form: 12345 with G3 gives 1.23E+04.
        Decimal d = ExactOf(a);
        RoundTo(d, precision);
        return GeneralText(d, precision, upper ? 'E' : 'e');
    }
    default:
        return std::nullopt;
    }
}

// Custom numeric patterns: '0' (digit or zero), '#' (digit if any), '.', ',' (groups between
// digit places, or divides by 1000 right before the point), '%' (times 100), '\' and quotes
// for literals, and up to three ';' sections (positive; negative; zero).
struct Pattern {
    // A view into the caller's specifier, which must outlive the Pattern.
    std::string_view text;
    int integerPlaces = 0; // '0' and '#' before the point
    int integerZeros = 0;  // places from the first '0' to the point
    int fractionPlaces = 0;
    int fractionZeros = 0; // up to the last '0' after the point
    bool grouped = false;
    int thousands = 0; // divide by 1000 this many times
    int percents = 0;
    bool hasPoint = false;
};

// Returns at least one section, possibly empty, so Custom may read the first unchecked. Semicolons
// inside quotes or after a backslash do not split.
std::vector<std::string_view> SplitSections(std::string_view spec) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < spec.size(); ++i) {
        char c = spec[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(spec.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(spec.substr(start));
    return sections;
}

// First pass over a section: counts places and scaling without writing anything. ApplyPattern
// walks the same text again, so both must treat quotes, escapes and the point alike or the counts
// stop matching.
Pattern Analyse(std::string_view text) {
    Pattern p;
    p.text = text;
    char quote = 0;
    bool seenZero = false;
    bool pendingComma = false; // a ',' after a digit place, not yet followed by another
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
        case '\\':
            ++i;
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            // A comma proves to be a group separator only once another place follows it, as in
            // "#,##0".
            if (pendingComma) p.grouped = true;
            pendingComma = false;
            if (p.hasPoint) {
                ++p.fractionPlaces;
                if (c == '0') p.fractionZeros = p.fractionPlaces;
            } else {
                ++p.integerPlaces;
                if (c == '0') seenZero = true;
                if (seenZero) ++p.integerZeros;
            }
            break;
        case ',':
            if (!p.hasPoint && p.integerPlaces > 0) {
                // Each run of commas counts afresh. In "#,##0,," the first comma groups, and the
                // final two leave a count of 2, a division by a million.
                if (!pendingComma) p.thousands = 0;
                pendingComma = true;
                ++p.thousands;
            }
            break;
        case '.':
            if (!p.hasPoint) {
                p.hasPoint = true;
                // Without a comma directly before the point, any counted earlier were for grouping
                // and must not divide.
                if (!pendingComma) p.thousands = 0;
                pendingComma = false;
            }
            break;
        case '%':
            ++p.percents;
            break;
        default:
            break;
        }
    }
    // Commas right after the last integer place, with no place after them, scale instead.
    if (!p.hasPoint && !pendingComma) p.thousands = 0;
    return p;
}

Decimal Scaled(Decimal d, const Pattern& p) {
    // Each percent sign moves the point two places right and each scaling comma three left:
    // 1234567 with "0,,.0" goes from scale 7 to 1 and rounds to 1.2. Rounding here lets Custom
    // test whether the value will show as zero.
    if (!d.IsZero()) d.scale += 2 * p.percents - 3 * p.thousands;
    RoundToDecimals(d, p.fractionPlaces);
    return d;
}

std::string ApplyPattern(const Pattern& p, const Decimal& d, bool withSign) {
    // A value below 1 starts with no integer digits, and only '0' places add them: 0.5 gives ".5"
    // with "#.##" but "0.5" with "0.##".
    const std::string digits = Padded(d.scale > 0 ? IntegerPart(d) : "", p.integerZeros);
    const int count = static_cast<int>(digits.size());
    std::string fraction = Fraction(d, p.fractionPlaces);
    // Removes trailing zeros down to the last '0' place: 1.5 with "0.0##" has fraction "500",
    // which shrinks to "5".
    while (static_cast<int>(fraction.size()) > p.fractionZeros && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    auto emitDigit = [&](int index) {
        out.push_back(digits[index]);
        int fromRight = count - 1 - index;
        if (p.grouped && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
    };
    // Integer digits fill the places from the right; extra ones all go to the first place.
    auto emitIntegerPlace = [&](int place) {
        // 1234 with "00" writes three digits at the first place and the last at the second, so no
        // leading digits are lost.
        if (place == 0) {
            for (int i = 0; i < count - (p.integerPlaces - 1); ++i)
                emitDigit(i);
        } else {
            int index = count - p.integerPlaces + place;
            // A negative index is a '#' place with no digit to show: with "####", 12 fills only
            // the last two places.
            if (index >= 0) emitDigit(index);
        }
    };
    int place = 0;
    size_t nextFraction = 0;
    bool afterPoint = false;
    char quote = 0;
    for (size_t i = 0; i < p.text.size(); ++i) {
        char c = p.text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out.push_back(c);
            continue;
        }
        switch (c) {
        case '\\':
            if (i + 1 < p.text.size()) out.push_back(p.text[++i]);
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            if (afterPoint) {
                if (nextFraction < fraction.size()) out.push_back(fraction[nextFraction++]);
            } else {
                emitIntegerPlace(place++);
            }
            break;
        case '.':
            if (afterPoint) {
                out.push_back('.');
                break;
            }
            afterPoint = true;
            // A pattern such as ".00" has no place for the integer digits, so they are written
            // just before the point: 12.5 gives "12.50".
            if (p.integerPlaces == 0)
                for (int k = 0; k < count; ++k)
                    emitDigit(k);
            // The point is dropped along with an empty fraction, so 3 with "0.##" gives "3".
            if (!fraction.empty()) out.push_back('.');
            break;
        case ',':
            break; // the digits carry their own group separators
        default:
            out.push_back(c);
            break;
        }
    }
    // The minus precedes the whole section, literals included: -5 with "x0" gives "-x5".
    return (withSign && d.negative && !d.IsZero() ? "-" : "") + out;
}

std::string Custom(const FormatArg& a, std::string_view spec) {
    std::vector<std::string_view> sections = SplitSections(spec);
    Decimal exact = ExactOf(a);
    Pattern first = Analyse(sections[0]);
    Decimal value = Scaled(exact, first);
    // A negative section writes no automatic minus, since its own text marks the sign: -1.25 with
    // "0.0;(0.0)" gives "(1.3)". If the value rounds to zero there and a third section exists, the
    // choice falls through to the zero test.
    if (exact.negative && !exact.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
        Pattern negative = Analyse(sections[1]);
        Decimal v = Scaled(exact, negative);
        if (!v.IsZero() || sections.size() < 3) return ApplyPattern(negative, v, false);
    }
    // Tests the value as rounded by the first section, so 0.001 with "0.00;-0.00;none" gives
    // "none". The chosen section then scales the exact value anew, with its own places.
    if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        Pattern zero = Analyse(sections[2]);
        return ApplyPattern(zero, Scaled(exact, zero), false);
    }
    return ApplyPattern(first, value, true);
}

std::string FormatOne(const FormatArg& a, std::string_view spec, std::string_view format) {
    // Booleans, characters and strings ignore their specifier without a warning.
    if (spec.empty() || !IsNumber(a)) return DefaultText(a);
    if (auto nonFinite = NonFinite(a)) return *nonFinite;
    char letter = 0;
    int precision = -1;
    // Standard specifiers are tried first; otherwise "N2" would be read as a pattern made of
    // literal characters.
    if (ParseStandard(spec, letter, precision)) {
        if (auto s = Standard(a, letter, precision)) return *s;
        Warn("specifier \"" + std::string(spec) + "\" does not apply to this value", format);
        return DefaultText(a);
    }
    return Custom(a, spec);
}

size_t SkipSpaces(std::string_view f, size_t i) {
    while (i < f.size() && f[i] == ' ')
        ++i;
    return i;
}

} // namespace

std::string FormatValue(const FormatArg& value, std::string_view specifier) {
    // The specifier also serves as the text quoted in warnings, as there is no surrounding
    // template.
    return FormatOne(value, specifier, specifier);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    FormatListInto(out, format, args);
    return out;
}

void FormatListInto(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    // The output is emptied before the template is read, so the template must not be a view into
    // the same string.
    out.clear();
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            Warn("unmatched '}' at " + std::to_string(i), format);
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }

        // {index[,alignment][:specifier]}
        const size_t start = i;
        // Takes the first closing brace, so a specifier cannot contain one, even quoted or
        // doubled.
        size_t close = format.find('}', start);
        // Reports the item, copies its raw text through the closing brace, or to the end if there
        // is none, and moves i past it. Each caller continues right afterwards, so the loop always
        // advances.
        auto bad = [&](std::string_view why) {
            Warn(std::string(why) + " at " + std::to_string(start), format);
            size_t end = close == std::string_view::npos ? n : close + 1;
            out.append(format.substr(start, end - start));
            i = end;
        };
        if (close == std::string_view::npos) {
            bad("unclosed '{'");
            continue;
        }
        size_t j = SkipSpaces(format, start + 1);
        size_t index = 0;
        auto r = std::from_chars(format.data() + j, format.data() + close, index);
        // Catches a missing number, a sign and a number too large for size_t; from_chars skips no
        // spaces, hence SkipSpaces beforehand.
        if (r.ec != std::errc() || r.ptr == format.data() + j) {
            bad("no argument index");
            continue;
        }
        j = SkipSpaces(format, static_cast<size_t>(r.ptr - format.data()));
        int alignment = 0;
        if (j < close && format[j] == ',') {
            j = SkipSpaces(format, j + 1);
            auto a = std::from_chars(format.data() + j, format.data() + close, alignment);
            if (a.ec != std::errc() || a.ptr == format.data() + j) {
                bad("no alignment after ','");
                continue;
            }
            j = SkipSpaces(format, static_cast<size_t>(a.ptr - format.data()));
        }
        std::string_view spec;
        if (j < close && format[j] == ':') {
            // Spaces after the colon belong to the specifier. An empty one, as in "{0:}", gives
            // the default text.
            spec = format.substr(j + 1, close - j - 1);
        } else if (j != close) {
            bad("unexpected character in item");
            continue;
        }
        if (index >= args.size()) {
            bad("argument " + std::to_string(index) + " missing (" + std::to_string(args.size()) + " given)");
            continue;
        }

        std::string text = FormatOne(args[index], spec, format);
        // Positive alignment pads on the left and negative on the right: 42 with "{0,5}" gets
        // three spaces before it, with "{0,-5}" three after. Width counts bytes, and longer text
        // is never cut.
        const size_t width = static_cast<size_t>(std::abs(alignment));
        if (text.size() < width && alignment > 0) out.append(width - text.size(), ' ');
        out += text;
        if (text.size() < width && alignment < 0) out.append(width - text.size(), ' ');
        i = close + 1;
    }
}

} // namespace Platform
