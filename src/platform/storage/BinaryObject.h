#pragma once
// The engine's binary form of one serialised object. Only texts are stored this way: a header
// naming the form, a kind tag, a length and the UTF-8 bytes, so a reader can tell a text from
// anything else.
#include <optional>
#include <string>
#include <string_view>

namespace Platform::BinaryObject {

std::string SerializeText(std::string_view text);
// The text, or nothing when `bytes` are not exactly one serialised text.
std::optional<std::string> DeserializeText(std::string_view bytes);

} // namespace Platform::BinaryObject
