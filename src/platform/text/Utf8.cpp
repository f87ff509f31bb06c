/*
 * Checks and repairs UTF-8 by walking the bytes one sequence at a time. SequenceAt judges the
 * sequence at an index and reports either its length or how many bytes to skip. IsValid stops at
 * the first failure, while Sanitize replaces it and carries on; FromFile ends in Sanitize too.
 */
#include "platform/text/Utf8.h"

#include <cstdint>

namespace Platform::Utf8 {
namespace {

// Length of the well-formed sequence at `i`, or 0 with `bad` set to the bytes of its maximal
// ill-formed start (each replaced by one U+FFFD).
size_t SequenceAt(std::string_view s, size_t i, size_t& bad) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = b(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range narrows for some leads: E0 and F0 shut out overlong forms, F4
        // values above U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const bool inRange = i + k < s.size() && (k == 1 ? b(i + k) >= low && b(i + k) <= high
                                                         : b(i + k) >= 0x80 && b(i + k) <= 0xBF);
        if (!inRange) {
            // Counts the lead and the good bytes before the failure: E2 82 41 gives 2, so 41 is
            // read afresh as "A".
            bad = k;
            return 0;
        }
    }
    return length;
}

} // namespace

bool IsValid(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        size_t bad = 0;
        const size_t n = SequenceAt(bytes, i, bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Sanitize(std::string_view bytes) {
    if (IsValid(bytes)) return std::string(bytes);
    std::string out;
    // A lone bad byte grows to three, so 8 spare bytes cover four of them.
    out.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size();) {
        size_t bad = 0;
        const size_t n = SequenceAt(bytes, i, bad);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            i += bad;
        }
    }
    return out;
}

std::string FromFile(std::string_view bytes) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // Has to come before Sanitize, which would keep the mark as a well-formed character.
    if (bytes.substr(0, Bom.size()) == Bom) bytes.remove_prefix(Bom.size());
    return Sanitize(bytes);
}

} // namespace Platform::Utf8
