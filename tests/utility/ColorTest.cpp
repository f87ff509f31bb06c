/*
 * Checks the conversions between hex text, float colour channels and bytes, then the alpha and
 * rich text helpers. Parsing divides a byte by 255, while formatting multiplies and truncates, so
 * a round trip over every byte value ties the two directions together.
 */
#include "utility/ColorExtensions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Norvane::Systems::Utility;
using Platform::Color;

namespace {

void ExpectColor(Color actual, Color expected, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " channel " << i;
}

TEST(Colors, HexStringToColor) {
    // Every '#' is dropped wherever it stands and letter case is ignored. Six digits give full
    // alpha; with eight, the last pair is alpha, so 80 becomes 128 / 255.
    const std::pair<const char*, Color> cases[] = {
        {"#FF8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"00000080", {0.0f, 0.0f, 0.0f, 128 / 255.0f}},
        {"ff8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"#12#34#56", {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f}},
        {"#FFFFFF00", {1.0f, 1.0f, 1.0f, 0.0f}},
    };
    for (const auto& [hex, color] : cases)
        ExpectColor(HexStringToColor(hex), color, hex);
    // Without the '#', exactly six or eight hex digits must remain: these leave three, none, two
    // non-digits, seven, and six characters with a space among them.
    for (const char* bad : {"#FFF", "", "GG0000", "#FF00000", "#FF00 0"})
        EXPECT_THROW(HexStringToColor(bad), std::invalid_argument) << bad;
}

TEST(Colors, ToRGBHexTruncatesAndClamps) {
    // 0.5 * 255 is 127.5 and truncates to 7F, and 0.999 gives 254.7, so FE. Values outside 0 to 1
    // are clamped, NaN becomes 00 and alpha is left out.
    const std::pair<Color, const char*> cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, "#FF7F00"},
        {{2.0f, -1.0f, 0.5f, 0.0f}, "#FF007F"},
        {{0.0f, 0.0f, 0.0f, 0.3f}, "#000000"},
        {{NAN, 1.0f, 0.999f, 1.0f}, "#00FFFE"},
    };
    for (const auto& [color, hex] : cases)
        EXPECT_EQ(ToRGBHex(color), hex);
    EXPECT_EQ(AsByte(0.5f), 127);
    EXPECT_EQ(AsByte(1.5f), 255);
    EXPECT_EQ(AsByte(-0.1f), 0);
}

TEST(Colors, EveryByteSurvivesARoundTrip) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Truncation would turn b into b - 1 if b / 255 * 255 came out slightly low in float, so all
    // 256 values are tried.
    for (int b = 0; b < 256; ++b) {
        const std::string pair{digits[b >> 4], digits[b & 15]};
        const std::string hex = "#" + pair + pair + pair;
        EXPECT_EQ(ToRGBHex(HexStringToColor(hex)), hex);
        EXPECT_EQ(AsByte(HexStringToColor("000000" + pair).a), b);
    }
}

TEST(Colors, AlphaAndTags) {
    const Color c{0.1f, 0.2f, 0.3f, 0.5f};
    ExpectColor(WithAlpha(c, 0.9f), {0.1f, 0.2f, 0.3f, 0.9f}, "with");
    // Alpha is not clamped here: 0.5 + 0.75 stays 1.25, and the decrease goes below zero.
    ExpectColor(IncreaseAlpha(c, 0.75f), {0.1f, 0.2f, 0.3f, 1.25f}, "increase");
    ExpectColor(DecreaseAlpha(c, 0.75f), {0.1f, 0.2f, 0.3f, -0.25f}, "decrease");
    EXPECT_EQ(AsHexColoredText("hit", "#FF0000"), "<color=#FF0000>hit</color>");
}

} // namespace
