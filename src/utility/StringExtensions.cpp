/*
 * Wraps the culture-aware parsers in optional and zero-default forms, and rearranges or
 * capitalises text. The zero-default functions call their Try counterparts, so both accept the
 * same input. Capitalising decodes the first UTF-8 character, raises it by the device's locale and
 * encodes it again; the rest of the text is copied as it is.
 */
#include "utility/StringExtensions.h"

#include <limits>
#include <locale>
#include <stdexcept>
#include <vector>

namespace Norvane::Systems::Utility {

namespace {

const std::locale& DeviceLocale() {
    // Built once, on first use. std::locale throws when the environment names a locale the system
    // lacks, and the classic one then stands in.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return locale;
}

// Length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Puts the top bits in the lead byte and six bits in each following byte: U+00E9 becomes C3 A9.
std::string Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

bool EmptyOrNull(const char* text) {
    return text == nullptr || *text == '\0';
}

bool EmptyOrNull(std::string_view text) {
    return text.empty();
}

std::optional<int32_t> TryIntParse(std::string_view text) {
    // Parsed in 64 bits and then range-checked, so 3000000000 gives no value instead of a wrapped
    // one.
    auto n = ParseInteger(text);
    if (!n || !std::in_range<int32_t>(*n)) return std::nullopt;
    return static_cast<int32_t>(*n);
}

std::optional<int64_t> TryLongParse(std::string_view text) {
    return ParseInteger(text);
}

std::optional<float> TryFloatParse(std::string_view text, const Culture& culture) {
    return ParseFloat(text, culture);
}

std::optional<double> TryDoubleParse(std::string_view text, const Culture& culture) {
    return ParseDouble(text, culture);
}

std::optional<DateTime> TryDateTimeParse(std::string_view text, const Culture& culture) {
    return ParseDateTime(text, culture);
}

int32_t IntParse(std::string_view text) {
    // Zero stands for failure too, so a caller that must tell the two apart needs TryIntParse.
    return TryIntParse(text).value_or(0);
}

float FloatParse(std::string_view text) {
    return TryFloatParse(text).value_or(0.0f);
}

double DoubleParse(std::string_view text) {
    return TryDoubleParse(text).value_or(0.0);
}

void ThrowNotANumber(std::string_view text) {
    throw std::invalid_argument("The passed in string: [" + std::string(text) +
                                "] is not an int, float, or even double and you are trying to parse it. Use "
                                "TryParse instead.");
}

std::string ReversedWords(std::string_view text) {
    // The views point into `text`, so no word is copied until the result is put together.
    std::vector<std::string_view> words;
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            // The last word has no space after it. Empty text also lands here, as one empty word.
            words.push_back(text.substr(start));
            break;
        }
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    std::string out;
    // The words and the spaces between them add up to the input's length, so one allocation is
    // enough.
    out.reserve(text.size());
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        if (it != words.rbegin()) out += ' ';
        out += *it;
    }
    return out;
}

std::string FirstLetterToUpperCase(const char* text) {
    // Building a string_view from null is undefined, so this test must come before the conversion.
    if (text == nullptr) throw std::invalid_argument("There is no first letter");
    return FirstLetterToUpperCase(std::string_view(text));
}

std::string FirstLetterToUpperCase(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("There is no first letter");
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = SequenceLength(lead);
    // A malformed sequence is left as it stands rather than guessed at.
    if (length == 0 || length > text.size()) return std::string(text);
    // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        // Each following byte must have the form 10xxxxxx and adds six bits.
        if ((next & 0xC0) != 0x80) return std::string(text);
        c = (c << 6) | (next & 0x3F);
    }
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(DeviceLocale());
    const auto upper = static_cast<char32_t>(ctype.toupper(static_cast<wchar_t>(c)));
    if (length == 1 && upper == c) return std::string(text);
    // The capital may take a different number of bytes, so the whole sequence is replaced, not
    // overwritten in place.
    return Encode(upper) + std::string(text.substr(length));
}

} // namespace Norvane::Systems::Utility
