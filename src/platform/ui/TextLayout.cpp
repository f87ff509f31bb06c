/*
 * Turns a string into positioned, coloured lines, and holds the name tables of the layout enums.
 * LayoutText first has Parse strip the paired colour tags and produce one glyph per shown code
 * point, each remembering its byte offset in the source. Paragraphs are then cut into spans of
 * glyph indexes, surplus spans are dropped, and the rest become lines with runs and positions.
 * Widths come from Measure, which rebuilds the shown text from the glyphs before asking the font.
 * Glyph indexes and source byte offsets differ wherever a tag, a carriage return or a multi-byte
 * character occurs, so the two must not be mixed.
 */
#include "platform/ui/TextLayout.h"

#include "platform/content/FieldCodecs.h"

#include <algorithm>

namespace Platform {

// The pointer only selects the overload and is never read. The table is static, so the returned
// reference stays valid between calls.
const std::vector<std::pair<std::string_view, TextAnchor>>& BowmanEnumNames(TextAnchor*) {
    static const std::vector<std::pair<std::string_view, TextAnchor>> names = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
    return names;
}

const std::vector<std::pair<std::string_view, HorizontalWrapMode>>& BowmanEnumNames(HorizontalWrapMode*) {
    static const std::vector<std::pair<std::string_view, HorizontalWrapMode>> names = {
        {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
    return names;
}

const std::vector<std::pair<std::string_view, VerticalWrapMode>>& BowmanEnumNames(VerticalWrapMode*) {
    static const std::vector<std::pair<std::string_view, VerticalWrapMode>> names = {
        {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}};
    return names;
}

std::vector<std::string> TextLayout::LineTexts() const {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const TextLine& line : lines)
        out.push_back(line.text);
    return out;
}

namespace {

// One shown character (a code point) with its colour and where it came from.
struct Glyph {
    // Byte offset in the source string, counted with the tags.
    int32_t source;
    int32_t bytes;
    Color color;
};

// Takes the length of a UTF-8 sequence from its lead byte alone: 0xE2 shifted right by 4 is 0xE,
// so three bytes. The bytes that follow are not checked.
int32_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1; // a stray continuation byte stands alone
}

// Matches the exact lower-case name and leaves `out` untouched when there is none. Note that
// "green" is half intensity; full green is "lime".
bool NamedColor(std::string_view name, Color& out) {
    static const std::pair<std::string_view, Color> named[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}},
    };
    for (const auto& [n, c] : named)
        if (n == name) {
            out = c;
            return true;
        }
    return false;
}

// A tag's byte range in the source, end exclusive. The colour has meaning only for an opening tag.
struct Tag {
    size_t begin;
    size_t end; // one past '>'
    bool open;
    Color color;
};

// The colour tags that pair up; the others stay as text.
std::vector<Tag> MatchedTags(std::string_view text) {
    std::vector<Tag> found;
    for (size_t i = 0; i < text.size(); ++i) {
        // The scan moves on by one byte even after a '<' that starts no tag, so in "<<color=red>"
        // the second '<' is still tried.
        if (text[i] != '<') continue;
        const size_t close = text.find('>', i);
        // With no '>' left, no later tag can be complete either.
        if (close == std::string_view::npos) break;
        const std::string_view body = text.substr(i + 1, close - i - 1);
        if (body == "/color") {
            found.push_back({i, close + 1, false, {}});
        } else if (body.starts_with("color=")) {
            std::string_view value = body.substr(6);
            // Strips one pair of equal quotes. The size check keeps a lone quote from counting as
            // both ends of a pair.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            Color c;
            if (ContentDetail::ReadColor(std::string(value), c) || NamedColor(value, c))
                found.push_back({i, close + 1, true, c});
        }
    }
    std::vector<Tag> matched;
    // Indexes into `found` of the opening tags still waiting for a close. A close takes the
    // innermost one; a close with none waiting, or an opening left here at the end, never reaches
    // `matched` and so is shown as text.
    std::vector<size_t> open;
    for (size_t k = 0; k < found.size(); ++k) {
        if (found[k].open) {
            open.push_back(k);
        } else if (!open.empty()) {
            matched.push_back(found[open.back()]);
            matched.push_back(found[k]);
            open.pop_back();
        }
    }
    // Nested pairs were added inner first, but Parse walks the tags once in source order.
    std::sort(matched.begin(), matched.end(), [](const Tag& a, const Tag& b) { return a.begin < b.begin; });
    return matched;
}

// Walks the source once, skipping the matched tags and giving each glyph the colour on top of a
// stack. The bottom entry is the text's own colour and is never popped, so back() always has a
// value.
std::vector<Glyph> Parse(std::string_view text, const TextSettings& settings) {
    std::vector<Tag> tags;
    if (settings.richText) tags = MatchedTags(text);
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    std::vector<Color> colors{settings.color};
    size_t nextTag = 0;
    for (size_t i = 0; i < text.size();) {
        if (nextTag < tags.size() && tags[nextTag].begin == i) {
            const Tag& t = tags[nextTag++];
            if (t.open)
                colors.push_back(t.color);
            else if (colors.size() > 1)
                colors.pop_back();
            i = t.end;
            continue;
        }
        // Clamped so that a sequence cut off at the end of the string does not reach past it.
        const int32_t n = std::min<int32_t>(CodePointLength(static_cast<unsigned char>(text[i])),
                                            static_cast<int32_t>(text.size() - i));
        // Carriage returns are dropped, so "\r\n" breaks a line just as "\n" does.
        if (text[i] != '\r') glyphs.push_back({static_cast<int32_t>(i), n, colors.back()});
        i += static_cast<size_t>(n);
    }
    return glyphs;
}

// Keeps a view and references, so the text, settings and font must outlive it. Ranges are glyph
// indexes with `to` excluded.
class Measure {
public:
    Measure(std::string_view text, const TextSettings& s, const Font& f)
        : _text(text), _settings(s), _font(f) {}
    // Joined glyph by glyph, since removed tags may lie between neighbours in the source.
    std::string Join(const std::vector<Glyph>& g, size_t from, size_t to) const {
        std::string out;
        for (size_t k = from; k < to; ++k)
            out.append(_text.substr(static_cast<size_t>(g[k].source), static_cast<size_t>(g[k].bytes)));
        return out;
    }
    float Width(const std::vector<Glyph>& g, size_t from, size_t to) const {
        if (from >= to) return 0.0f;
        return _font.Width(Join(g, from, to), _settings.fontSize, _settings.fontStyle);
    }

private:
    std::string_view _text;
    const TextSettings& _settings;
    const Font& _font;
};

// Only the plain space is a place to wrap; a tab or a no-break space counts as part of a word.
bool IsSpace(std::string_view text, const Glyph& g) {
    return g.bytes == 1 && text[static_cast<size_t>(g.source)] == ' ';
}
bool IsBreak(std::string_view text, const Glyph& g) {
    return g.bytes == 1 && text[static_cast<size_t>(g.source)] == '\n';
}

// A line as a range of glyphs shown, and the end of what it consumed (break spaces, the
// line feed).
struct Span {
    // Indexes into the glyphs, not bytes; `to` is excluded.
    size_t from;
    size_t to;
    size_t consumed;
};

} // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect,
                      const Font& font) {
    TextLayout layout;
    layout.fontSize = settings.fontSize;
    layout.fontStyle = settings.fontStyle;
    layout.ascent = font.Ascent(settings.fontSize, settings.fontStyle);
    const float fontLine = font.LineHeight(settings.fontSize, settings.fontStyle);
    layout.lineHeight = fontLine * settings.lineSpacing;

    const std::vector<Glyph> glyphs = Parse(text, settings);
    const Measure measure(text, settings, font);
    // A rectangle without width turns wrapping off, leaving one line per paragraph.
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0.0f;

    std::vector<Span> spans;
    size_t i = 0;
    const size_t n = glyphs.size();
    // One pass per paragraph. Empty text still gives one empty line, and a line feed at the very
    // end gives a last empty one.
    while (true) {
        size_t paragraphEnd = i;
        while (paragraphEnd < n && !IsBreak(text, glyphs[paragraphEnd]))
            ++paragraphEnd;
        // Wrap the paragraph [i, paragraphEnd) greedily at spaces, or inside a word too long
        // for a line of its own.
        size_t start = i;
        while (true) {
            if (!wrap || measure.Width(glyphs, start, paragraphEnd) <= rect.width) {
                spans.push_back({start, paragraphEnd, paragraphEnd});
                break;
            }
            size_t end = start; // the line so far ends before `end`
            size_t k = start;
            // Adds whole words, each measured with the spaces before it, while the line still
            // fits. With characters 10 wide and a width of 55, "aa bb cc" reaches 20, then 50, and
            // stops at 80, so the line is "aa bb".
            while (k < paragraphEnd) {
                size_t wordEnd = k;
                while (wordEnd < paragraphEnd && IsSpace(text, glyphs[wordEnd]))
                    ++wordEnd;
                while (wordEnd < paragraphEnd && !IsSpace(text, glyphs[wordEnd]))
                    ++wordEnd;
                if (measure.Width(glyphs, start, wordEnd) > rect.width) break;
                end = k = wordEnd;
            }
            if (end == start) {
                // Not even the first word fits: as many of its characters as fit, at least one.
                size_t wordStart = start;
                while (wordStart < paragraphEnd && IsSpace(text, glyphs[wordStart]))
                    ++wordStart;
                end = wordStart + 1;
                while (end < paragraphEnd && !IsSpace(text, glyphs[end]) &&
                       measure.Width(glyphs, start, end + 1) <= rect.width)
                    ++end;
            }
            // Spaces at the break are consumed but not shown, so the next line starts at a word.
            // If only spaces remain, the paragraph ends here; going round again would add an empty
            // line.
            size_t next = end;
            while (next < paragraphEnd && IsSpace(text, glyphs[next]))
                ++next;
            if (next >= paragraphEnd) {
                spans.push_back({start, end, paragraphEnd});
                break;
            }
            spans.push_back({start, end, next});
            start = next;
        }
        if (paragraphEnd >= n) break;
        // Counts the line feed as consumed, so the next line's startIndex falls after it.
        spans.back().consumed = paragraphEnd + 1; // the line feed
        i = paragraphEnd + 1;
    }

    size_t keep = spans.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && rect.height > 0.0f) {
        // The first line takes the font's own height and each further one lineHeight. With 16, 20
        // and a rectangle 50 high, two lines need 36 and stay, while a third would need 56. The
        // small tolerance absorbs float rounding.
        keep = 1;
        while (keep < spans.size() &&
               fontLine + static_cast<float>(keep) * layout.lineHeight <= rect.height + 1e-3f)
            ++keep;
    }
    spans.resize(keep);
    layout.preferredHeight =
        spans.empty() ? 0.0f : fontLine + static_cast<float>(spans.size() - 1) * layout.lineHeight;

    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, giving row 1
    // and column 2.
    const int row = static_cast<int>(settings.alignment) / 3;
    const int column = static_cast<int>(settings.alignment) % 3;
    // The top edge of the whole block, with y up. For y -50, height 100 and a block 36 high, the
    // middle row gives 18 and the lower row -14, which puts the block's bottom at -50.
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + (rect.height + layout.preferredHeight) * 0.5f;
    if (row == 2) top = rect.y + layout.preferredHeight;

    int32_t lineStart = 0;
    for (size_t l = 0; l < spans.size(); ++l) {
        const Span& s = spans[l];
        TextLine line;
        line.startIndex = lineStart;
        line.text = measure.Join(glyphs, s.from, s.to);
        line.width = measure.Width(glyphs, s.from, s.to);
        // Starts a new run wherever the colour changes. Its x is the width of everything before it
        // on the line, measured as one string.
        for (size_t k = s.from; k < s.to;) {
            size_t runEnd = k + 1;
            while (runEnd < s.to && glyphs[runEnd].color == glyphs[k].color)
                ++runEnd;
            TextRun run;
            run.text = measure.Join(glyphs, k, runEnd);
            run.color = glyphs[k].color;
            run.x = measure.Width(glyphs, s.from, k);
            run.width = measure.Width(glyphs, k, runEnd);
            line.runs.push_back(std::move(run));
            k = runEnd;
        }
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - line.width;
        line.topLeft = {x, top - static_cast<float>(l) * layout.lineHeight};
        layout.preferredWidth = std::max(layout.preferredWidth, line.width);
        // The next line starts right after the last glyph consumed here, so tags in between belong
        // to that next line: in "a\n<color=red>b</color>" it starts at byte 2, the '<'. Empty text
        // consumes nothing and stays at 0.
        if (s.consumed > 0 && s.consumed <= n) {
            const Glyph& last = glyphs[s.consumed - 1];
            lineStart = last.source + last.bytes;
        }
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

} // namespace Platform
