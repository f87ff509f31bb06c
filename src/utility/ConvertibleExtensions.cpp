/*
 * Reads a Boolean word by trimming both ends and comparing the rest with two words, ignoring ASCII
 * case.
 */
#include "utility/ConvertibleExtensions.h"

namespace Norvane::Systems::Utility::Convert {

bool ParseBoolean(std::string_view text) {
    std::string_view s = text;
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; };
    while (!s.empty() && white(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && white(s.back()))
        s.remove_suffix(1);
    // Setting bit 0x20 turns 'T' into 't', so "TRUE" matches; `word` must itself be in lower case.
    auto is = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if ((s[i] | 0x20) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

} // namespace Norvane::Systems::Utility::Convert
