#pragma once
// Colours as four floats r, g, b, a in [0, 1], and their hexadecimal text forms.
#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Norvane::Systems::Utility {

Platform::Color WithAlpha(Platform::Color color, float alpha);
// Not clamped.
Platform::Color IncreaseAlpha(Platform::Color color, float amount);
Platform::Color DecreaseAlpha(Platform::Color color, float amount);

// "#RRGGBB" or "RRGGBBAA" (every '#' is dropped; alpha is 255 without a fourth pair).
// std::invalid_argument naming the text when a pair is missing or not hexadecimal.
Platform::Color HexStringToColor(std::string_view hex);
// "#RRGGBB" in upper case, alpha left out.
std::string ToRGBHex(Platform::Color color);
// x clamped to [0, 1], times 255, truncated.
uint8_t AsByte(float x);

// The text wrapped in the text renderer's colour tag.
std::string AsHexColoredText(std::string_view text, std::string_view hex);

} // namespace Norvane::Systems::Utility
