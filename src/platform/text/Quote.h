#pragma once
#include <string>
#include <string_view>

namespace Platform {

// A name as messages show it: in double quotes, as written.
std::string Quote(std::string_view text);

// A key as one token of a JSON pointer ("/a~1b"): '~' becomes "~0" and '/' becomes "~1".
std::string JsonPointerToken(std::string_view key);

} // namespace Platform
