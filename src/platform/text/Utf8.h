#pragma once
// UTF-8 checks for text that comes from outside (decrypted bytes, files).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Utf8 {

bool IsValid(std::string_view bytes);
// The bytes as text: every ill-formed sequence becomes U+FFFD, as a lenient decoder reads it.
std::string Sanitize(std::string_view bytes);
// A text file's bytes as text: a leading byte-order mark dropped, then sanitised.
std::string FromFile(std::string_view bytes);

} // namespace Platform::Utf8

namespace Platform {

// Text to bytes and back as UTF-8 without a byte-order mark.
class Utf8Codec {
public:
    std::vector<uint8_t> GetBytes(std::string_view text) const { return {text.begin(), text.end()}; }
    std::string GetString(std::span<const uint8_t> bytes) const {
        return Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

} // namespace Platform
