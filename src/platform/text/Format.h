#pragma once
// Composite formatting of the game's format strings, in the invariant culture:
//   Format("{0} of {1}", 3, 10)      -> "3 of 10"
//   Format("${0:n}", 1234.5f)        -> "$1,234.50"
//   Format("#{0:X2}{1:X2}", 255, 8)  -> "#FF08"
//   Format("[{0,5}|{1,-3}]", 42, 7)  -> "[   42|7  ]"
// An item is {index[,alignment][:specifier]}; "{{" and "}}" stand for braces. Specifiers: the
// standard ones (D, E, F, G, N, P, R, X with an optional precision; lower case gives lower-case
// letters for E and X) and custom numeric patterns ("0.0", "#,##0", "00;-00;zero", "0%").
// Numbers round half away from zero on their exact value; a result that rounds to zero has no
// sign. Bools print "True"/"False". A malformed string logs a warning and keeps the bad part as
// written.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// One argument. It may view a string it was made from, so it lives for one call only.
class FormatArg {
public:
    enum class Kind : uint8_t { Signed, Unsigned, Single, Double, Bool, Char, String };

    FormatArg(bool v) : _kind(Kind::Bool) { _value.b = v; }
    FormatArg(char v) : _kind(Kind::Char) { _value.c = v; }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v) : _bits(sizeof(T) * 8) {
        if constexpr (std::signed_integral<T>) {
            _kind = Kind::Signed;
            _value.i = v;
        } else {
            _kind = Kind::Unsigned;
            _value.u = v;
        }
    }
    FormatArg(float v) : _kind(Kind::Single) { _value.d = v; }
    FormatArg(double v) : _kind(Kind::Double) { _value.d = v; }
    FormatArg(long double v) : _kind(Kind::Double) { _value.d = static_cast<double>(v); }
    FormatArg(const char* v) : _kind(Kind::String), _text(v ? v : "") {}
    FormatArg(std::string_view v) : _kind(Kind::String), _text(v) {}
    FormatArg(const std::string& v) : _kind(Kind::String), _text(v) {}

    Kind kind() const { return _kind; }
    // Width in bits of an integer argument (hex of a negative number uses it).
    int bits() const { return _bits; }
    int64_t AsSigned() const { return _value.i; }
    uint64_t AsUnsigned() const { return _value.u; }
    double AsDouble() const { return _value.d; }
    bool AsBool() const { return _value.b; }
    char AsChar() const { return _value.c; }
    std::string_view AsString() const { return _text; }

private:
    Kind _kind;
    uint8_t _bits = 0;
    union {
        int64_t i;
        uint64_t u;
        double d;
        bool b;
        char c;
    } _value{};
    std::string_view _text;
};

std::string FormatList(std::string_view format, std::span<const FormatArg> args);
// Replaces `out` with the text, in the storage it already has: a text refreshed every frame
// allocates nothing once its string has grown to the longest text.
void FormatListInto(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(format, list);
    }
}
template <class... Args> void FormatInto(std::string& out, std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        FormatListInto(out, format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        FormatListInto(out, format, list);
    }
}

// One value as an item "{0:specifier}" formats it; an empty specifier gives its default text.
std::string FormatValue(const FormatArg& value, std::string_view specifier = {});

} // namespace Platform
