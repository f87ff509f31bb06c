#pragma once
// A UI text: a string laid out in its rectangle, laid out again when the string, a setting,
// the colour or the rectangle changes.
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace Platform {

class Text : public Graphic {
    BOWMAN_CONTENT(Text);

public:
    Text() = default;

    const std::string& text() const { return _text; }
    // Copied into the storage the text already has, so an update of the same length or shorter
    // allocates nothing.
    void SetText(std::string_view text) { _text.assign(text); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style) { _fontStyle = style; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { _horizontalOverflow = mode; }
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { _verticalOverflow = mode; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    bool supportRichText() const { return _richText; }
    void SetSupportRichText(bool on) { _richText = on; }

    // The default font unless one is set.
    const Font& font() const;
    // Not owned; it must outlive this text. Null returns to the default font.
    void SetFont(const Font* font) { _font = font; }

    TextSettings settings() const;
    // The current layout.
    const TextLayout& layout() const;
    // The shown text of each laid-out line.
    std::vector<std::string> lines() const { return layout().LineTexts(); }

private:
    std::string _text;
    int32_t _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    float _lineSpacing = 1.0f;
    bool _richText = true;
    const Font* _font = nullptr;

    // What the cached layout was made from.
    struct Cache {
        bool valid = false;
        std::string text;
        TextSettings settings;
        Rect rect;
        const Font* font = nullptr;
        TextLayout layout;
    };
    mutable Cache _cache;
};

} // namespace Platform
