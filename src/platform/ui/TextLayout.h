#pragma once
// Lays text out into lines: word wrap, explicit line breaks, alignment in a rectangle and
// <color=#RRGGBB> / <color=#RRGGBBAA> tags (nested; an unknown or unclosed tag is kept as text).
#include "platform/math/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
const std::vector<std::pair<std::string_view, TextAnchor>>& BowmanEnumNames(TextAnchor*);

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };
const std::vector<std::pair<std::string_view, HorizontalWrapMode>>& BowmanEnumNames(HorizontalWrapMode*);
const std::vector<std::pair<std::string_view, VerticalWrapMode>>& BowmanEnumNames(VerticalWrapMode*);

struct TextSettings {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate drops the lines that do not fit entirely (the first line always stays).
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool richText = true;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A piece of a line in one colour.
struct TextRun {
    std::string text;
    // The text's colour, or the tag's where one applies (before any canvas-group alpha).
    Color color{1.0f};
    // From the line's left edge.
    float x = 0.0f;
    float width = 0.0f;
};

struct TextLine {
    // What the line shows: tags removed, the break that ends it left out.
    std::string text;
    // Where the line starts in the source string (tags included), in bytes; a line runs to
    // the start of the next one.
    int32_t startIndex = 0;
    // The line box's top-left corner in the element's local space (origin at its pivot, y
    // up); the box is `width` wide and the layout's lineHeight high.
    Vector2 topLeft{0.0f};
    float width = 0.0f;
    std::vector<TextRun> runs;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;
    // From a line box's top to its baseline.
    float ascent = 0.0f;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    // The widest line, and the height of all lines laid out.
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;

    std::vector<std::string> LineTexts() const;
};

// Lays `text` out in `rect` (the element's local rectangle).
TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect,
                      const Font& font);

} // namespace Platform
