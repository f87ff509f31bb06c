/*
 * Wraps a text in a fixed header and unwraps it again, accepting only bytes that match the header,
 * the exact length and valid UTF-8.
 */
#include "platform/storage/BinaryObject.h"

#include "platform/text/Utf8.h"

#include <cstdint>

namespace Platform::BinaryObject {
namespace {

constexpr std::string_view Magic = "BWOB";
constexpr uint8_t Version = 1;
constexpr uint8_t TextTag = 0x01;
// Four magic bytes, version, tag and an eight-byte length: 14 bytes before the text.
constexpr size_t HeaderSize = Magic.size() + 2 + 8;

} // namespace

std::string SerializeText(std::string_view text) {
    std::string out;
    out.reserve(HeaderSize + text.size());
    out += Magic;
    out += static_cast<char>(Version);
    out += static_cast<char>(TextTag);
    // Lowest byte first, whatever the machine's byte order: length 300 is stored as 2C 01 and six
    // zero bytes.
    const uint64_t length = text.size();
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
    out += text;
    return out;
}

std::optional<std::string> DeserializeText(std::string_view bytes) {
    if (bytes.size() < HeaderSize || bytes.substr(0, Magic.size()) != Magic) return std::nullopt;
    if (static_cast<uint8_t>(bytes[Magic.size()]) != Version) return std::nullopt;
    if (static_cast<uint8_t>(bytes[Magic.size() + 1]) != TextTag) return std::nullopt;
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i)
        length |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[Magic.size() + 2 + i])) << (8 * i);
    // The size check above keeps this subtraction from wrapping. Both truncated input and trailing
    // bytes are refused.
    if (length != bytes.size() - HeaderSize) return std::nullopt;
    const std::string_view text = bytes.substr(HeaderSize);
    if (!Utf8::IsValid(text)) return std::nullopt;
    return std::string(text);
}

} // namespace Platform::BinaryObject
