#pragma once
// One fuzzing input: loads `text` as an asset file and as a scene file after the valid files
// `before`. Returns how many faults `text` caused; it must never crash, whatever the bytes.
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Content {

size_t FuzzLoad(std::string_view text, const std::vector<std::string>& before = {});

} // namespace Platform::Content
