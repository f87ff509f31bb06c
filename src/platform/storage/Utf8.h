#pragma once
// UTF-8 checks for text that comes from outside (decrypted bytes, files).
#include <string>
#include <string_view>

namespace Platform::Utf8 {

bool IsValid(std::string_view bytes);
// The bytes as text: every ill-formed sequence becomes U+FFFD, as a lenient decoder reads it.
std::string Sanitize(std::string_view bytes);

} // namespace Platform::Utf8
