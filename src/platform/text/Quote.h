#pragma once
#include <string>
#include <string_view>

namespace Platform {

// A name as messages show it: in double quotes, as written.
std::string Quote(std::string_view text);

} // namespace Platform
