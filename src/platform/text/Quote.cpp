/*
 * Builds quoted names for messages and escapes keys for JSON pointers, each into a fresh string.
 */
#include "platform/text/Quote.h"

namespace Platform {

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string JsonPointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        // Looks at input characters only, so the key "~1" becomes "~01" and stays distinct from an
        // escaped '/'.
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace Platform
