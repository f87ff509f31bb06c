#pragma once
// Glyph metrics for laying out text. The game's font is DejaVu Sans through SDL_ttf; tests may
// lay out with any other Font.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class FontStyle : int32_t { Normal = 0, Bold = 1 };
const std::vector<std::pair<std::string_view, FontStyle>>& BowmanEnumNames(FontStyle*);

class Font {
public:
    virtual ~Font() = default;
    // Sizes are in the units of the text (canvas units); results in the same units.
    // The advance of `utf8` drawn in one piece, kerning included.
    virtual float Width(std::string_view utf8, int size, FontStyle style) const = 0;
    // Distance between the tops of two lines.
    virtual float LineHeight(int size, FontStyle style) const = 0;
    // From the top of a line to its baseline.
    virtual float Ascent(int size, FontStyle style) const = 0;
    // The SDL_ttf font (TTF_Font*) for drawing at `size`, or null for a font that is not one.
    virtual void* NativeHandle(int size, FontStyle style) const {
        (void)size;
        (void)style;
        return nullptr;
    }
};

class Fonts {
public:
    // DejaVu Sans; when its file cannot be opened, one error line and a fixed-width stand-in so
    // layout carries on.
    static const Font& Default();
    // The file the default font reads for `style`.
    static std::string DefaultPath(FontStyle style);
    // Opens a TrueType file; null (with an error naming it) when it cannot be read.
    static std::unique_ptr<Font> OpenTrueType(const std::string& normalPath, const std::string& boldPath);
    // Every character advances 0.5 × size; lines are 1.2 × size high.
    static std::unique_ptr<Font> FixedWidth();
};

} // namespace Platform
