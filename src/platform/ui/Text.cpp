/*
 * Binds the text's fields to content names and produces its layout on demand. Setters only store
 * values. layout() gathers them through settings() and font(), adds the element's rectangle and
 * compares the lot with what the cached layout was made from; LayoutText runs only on a
 * difference. Several changes between two calls therefore cost one layout.
 */
#include "platform/ui/Text.h"

#include "platform/content/FieldCodecs.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Text::DescribeContent(TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::_text);
    t.Field("fontSize", &Text::_fontSize);
    t.Field("fontStyle", &Text::_fontStyle);
    t.Field("alignment", &Text::_alignment);
    t.Field("horizontalOverflow", &Text::_horizontalOverflow);
    t.Field("verticalOverflow", &Text::_verticalOverflow);
    t.Field("lineSpacing", &Text::_lineSpacing);
    t.Field("supportRichText", &Text::_richText);
}

const Font& Text::font() const {
    return _font ? *_font : Fonts::Default();
}

TextSettings Text::settings() const {
    TextSettings s;
    s.fontSize = _fontSize;
    s.fontStyle = _fontStyle;
    s.alignment = _alignment;
    s.horizontalOverflow = _horizontalOverflow;
    s.verticalOverflow = _verticalOverflow;
    s.lineSpacing = _lineSpacing;
    s.richText = _richText;
    s.color = _color;
    return s;
}

namespace {
// A field added to TextSettings must be compared here and filled in settings(), or changing it
// leaves a stale layout. The colour counts because the runs store it.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.color == b.color;
}
} // namespace

// The reference points into the cache, so a later call that lays out again overwrites what it
// shows.
const TextLayout& Text::layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const TextSettings s = settings();
    const Font& f = font();
    if (!_cache.valid || _cache.text != _text || !Same(_cache.settings, s) || _cache.rect != r ||
        _cache.font != &f) {
        _cache.layout = LayoutText(_text, s, r, f);
        _cache.text = _text;
        _cache.settings = s;
        _cache.rect = r;
        _cache.font = &f;
        _cache.valid = true;
    }
    return _cache.layout;
}

} // namespace Platform
