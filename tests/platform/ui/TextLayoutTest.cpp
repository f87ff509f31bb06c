/*
 * Checks how LayoutText breaks, colours, aligns and cuts off text inside a rectangle. Nearly all
 * tests measure with a fixed-width font, so the expected numbers can be worked out by counting
 * characters; the last one uses the default font and checks only relations between sizes.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// At size 10 the fixed-width font advances 5 units per character and lines are 12 high.
const std::unique_ptr<Font> fixedFont = Fonts::FixedWidth();

// Fixes the size at 10, the size for which the 5 and 12 units above hold. Other settings keep
// their defaults.
TextSettings Settings(TextAnchor alignment = TextAnchor::UpperLeft) {
    TextSettings s;
    s.fontSize = 10;
    s.alignment = alignment;
    return s;
}

// Starts are indices into the source text, with spaces, line feeds and tags counted. In the tag
// case the second line starts at 3, where the tag opens, not at its first visible letter.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
    std::vector<int> starts;
};

TEST(TextLayoutTest, WrapsAtSpacesBreaksAndLongWords) {
    // A line may fill the width exactly: "aaa bbb" is 7 × 5 = 35 units and fits in 35.
    const WrapCase cases[] = {
        {"fits", "aaa bbb", 100, {"aaa bbb"}, {0}},
        {"wraps at the space", "aaa bbb ccc", 35, {"aaa bbb", "ccc"}, {0, 8}},
        {"spaces at the break are dropped", "aaa   bbb", 20, {"aaa", "bbb"}, {0, 6}},
        {"line feeds", "aa\n\nbb", 100, {"aa", "", "bb"}, {0, 3, 4}},
        {"a word longer than the line", "abcdefgh", 15, {"abc", "def", "gh"}, {0, 3, 6}},
        {"tags belong to the line they open", "aa <color=#FF0000>bb</color>", 10, {"aa", "bb"}, {0, 3}},
        {"no width: no wrapping", "aaa bbb ccc", 0, {"aaa bbb ccc"}, {0}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = LayoutText(c.text, Settings(), {0, 0, c.width, 1000}, *fixedFont);
        EXPECT_EQ(layout.LineTexts(), c.lines);
        std::vector<int> starts;
        for (const TextLine& l : layout.lines)
            starts.push_back(l.startIndex);
        EXPECT_EQ(starts, c.starts);
    }
}

// Closing a tag returns to the colour around it, so the text after both tags has the base colour
// again. The tag left as text has that colour too and joins the "f " before it in one run.
TEST(TextLayoutTest, ColourTagsMakeRunsAndUnmatchedTagsStayText) {
    TextSettings s = Settings();
    s.color = {1, 1, 1, 0.5f};
    const TextLayout layout =
        LayoutText("ab<color=#00FF00>cd<color=#0000FF80>e</color></color>f <color=#123>x", s,
                   {0, 0, 1000, 100}, *fixedFont);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    EXPECT_EQ(line.text, "abcdef <color=#123>x");
    ASSERT_EQ(line.runs.size(), 4u);
    EXPECT_EQ(line.runs[0].text, "ab");
    EXPECT_EQ(line.runs[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(line.runs[1].text, "cd");
    // A colour without alpha digits is opaque; the 0.5 of the base colour is not carried over.
    EXPECT_EQ(line.runs[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(line.runs[2].text, "e");
    EXPECT_NEAR(line.runs[2].color.a, 128.0f / 255.0f, 1e-6f);
    // Four characters come before it: 4 × 5 = 20.
    EXPECT_FLOAT_EQ(line.runs[2].x, 20.0f);
    EXPECT_EQ(line.runs[3].text, "f <color=#123>x");
    EXPECT_EQ(line.runs[3].color, Color(1, 1, 1, 0.5f));
}

struct AlignCase {
    TextAnchor alignment;
    Vector2 topLeft;
};

TEST(TextLayoutTest, LinesAreAlignedInTheRectangle) {
    // A 100 × 60 rectangle centred on its pivot; two lines of widths 20 and 10, 24 high in all.
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, {-50, 30}},
        {TextAnchor::UpperRight, {30, 30}},
        {TextAnchor::MiddleCenter, {-10, 12}},
        {TextAnchor::LowerLeft, {-50, -6}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TextLayout layout =
            LayoutText("aaaa\nbb", Settings(c.alignment), {-50, -30, 100, 60}, *fixedFont);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].topLeft.x, c.topLeft.x);
        EXPECT_FLOAT_EQ(layout.lines[0].topLeft.y, c.topLeft.y);
        EXPECT_FLOAT_EQ(layout.lines[1].topLeft.y, c.topLeft.y - 12.0f);
    }
}

TEST(TextLayoutTest, TruncateKeepsTheLinesThatFit) {
    TextSettings s = Settings();
    // Two lines take 24 of the 30 units and a third would need 36.
    EXPECT_EQ(LayoutText("a\nb\nc\nd", s, {0, 0, 100, 30}, *fixedFont).lines.size(), 2u);
    // The first line is kept even though its 12 units don't fit in 5.
    EXPECT_EQ(LayoutText("a\nb", s, {0, 0, 100, 5}, *fixedFont).lines.size(), 1u);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("a\nb\nc\nd", s, {0, 0, 100, 30}, *fixedFont).lines.size(), 4u);
}

TEST(TextLayoutTest, TheDefaultFontIsTrueType) {
    const Font& font = Fonts::Default();
    EXPECT_NE(font.NativeHandle(24, FontStyle::Normal), nullptr);
    EXPECT_LT(font.Width("iii", 24, FontStyle::Normal), font.Width("WWW", 24, FontStyle::Normal));
    // Twice the size should give about twice the width; 1.8 leaves room for rounding of the glyph
    // advances.
    EXPECT_GT(font.Width("WWW", 48, FontStyle::Normal), 1.8f * font.Width("WWW", 24, FontStyle::Normal));
    EXPECT_GT(font.LineHeight(24, FontStyle::Normal), 24.0f);
    // A paragraph wrapped at 300 units has no line wider than that.
    const TextLayout layout = LayoutText("Description bla bla bla bla bla bla bla bla bla bla bla",
                                         TextSettings{24}, {0, 0, 300, 1000}, font);
    EXPECT_GT(layout.lines.size(), 1u);
    for (const TextLine& l : layout.lines)
        EXPECT_LE(l.width, 300.0f);
}

} // namespace
