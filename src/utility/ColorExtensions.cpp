/*
 * Changes the alpha of colours and converts between float channels and hexadecimal text. Parsing
 * strips the # signs and reads two digits per channel, throwing on a bad pair; writing clamps each
 * channel to a byte and leaves alpha out.
 */
#include "utility/ColorExtensions.h"

#include <stdexcept>

namespace Norvane::Systems::Utility {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Marks a character that is no digit; ReadPair turns it into an exception.
    return -1;
}

float ReadPair(const std::string& digits, size_t at, std::string_view original) {
    // Both digits must exist before either is read. "F00" gives red from F0, then fails at 2, so
    // the three-digit short form is rejected.
    const int high = at + 1 < digits.size() ? HexDigit(digits[at]) : -1;
    const int low = at + 1 < digits.size() ? HexDigit(digits[at + 1]) : -1;
    if (high < 0 || low < 0)
        throw std::invalid_argument("HexStringToColor: \"" + std::string(original) +
                                    "\" has no hexadecimal pair at " + std::to_string(at) +
                                    " (expected RRGGBB or RRGGBBAA)");
    // "80" is 8 * 16 + 0 = 128, about 0.502.
    return static_cast<float>(high * 16 + low) / 255.0f;
}

} // namespace

Platform::Color WithAlpha(Platform::Color color, float alpha) {
    color.a = alpha;
    return color;
}

Platform::Color IncreaseAlpha(Platform::Color color, float amount) {
    // Not clamped: 0.8 plus 0.5 gives 1.3.
    color.a += amount;
    return color;
}

Platform::Color DecreaseAlpha(Platform::Color color, float amount) {
    color.a -= amount;
    return color;
}

Platform::Color HexStringToColor(std::string_view hex) {
    std::string digits;
    for (char c : hex)
        if (c != '#') digits += c;
    Platform::Color color;
    color.r = ReadPair(digits, 0, hex);
    color.g = ReadPair(digits, 2, hex);
    color.b = ReadPair(digits, 4, hex);
    // Six digits mean an opaque colour; a seventh without an eighth throws.
    color.a = digits.size() > 6 ? ReadPair(digits, 6, hex) : 1.0f;
    return color;
}

uint8_t AsByte(float x) {
    // Written so that NaN falls to 0 rather than into an undefined conversion.
    const float clamped = x > 1.0f ? 1.0f : (x > 0.0f ? x : 0.0f);
    // The cast drops the fraction, so 0.5 gives 127.5 and then 127.
    return static_cast<uint8_t>(clamped * 255.0f);
}

std::string ToRGBHex(Platform::Color color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {color.r, color.g, color.b}) {
        const uint8_t b = AsByte(channel);
        // The high half of the byte comes first: 171 gives A, then B.
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::string AsHexColoredText(std::string_view text, std::string_view hex) {
    // The hex text goes into the tag unchecked and unchanged, so the caller supplies the # sign,
    // as ToRGBHex does.
    return "<color=" + std::string(hex) + ">" + std::string(text) + "</color>";
}

} // namespace Norvane::Systems::Utility
