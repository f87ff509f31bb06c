/*
 * Measures text for layout, either through SDL_ttf or by fixed proportions of the size. The
 * default font is chosen on the first request and kept for the rest of the run, falling back to
 * fixed widths when the TrueType file does not open. TrueType metrics all pass through one lookup
 * that opens a size and style on first use, under a mutex, and remembers the outcome even when it
 * failed. A size that could not be opened measures as zero.
 */
#include "platform/ui/Font.h"

#include "platform/log/EngineLog.h"

#include <SDL_ttf.h>
#include <map>
#include <mutex>

namespace Platform {

const std::vector<std::pair<std::string_view, FontStyle>>& BowmanEnumNames(FontStyle*) {
    static const std::vector<std::pair<std::string_view, FontStyle>> names = {{"Normal", FontStyle::Normal},
                                                                              {"Bold", FontStyle::Bold}};
    return names;
}

namespace {

constexpr const char* FontDirectory = "/usr/share/fonts/truetype/dejavu/";

class FixedWidthFont final : public Font {
public:
    float Width(std::string_view utf8, int size, FontStyle) const override {
        size_t count = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so "né" is three
        // bytes but counts as two characters; at size 20 it is 0.5 × 20 × 2 = 20 wide.
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80) ++count;
        return 0.5f * static_cast<float>(size) * static_cast<float>(count);
    }
    float LineHeight(int size, FontStyle) const override { return 1.2f * static_cast<float>(size); }
    float Ascent(int size, FontStyle) const override { return 0.95f * static_cast<float>(size); }
};

bool InitTtf() {
    // Runs once per process, so a failed start is logged once and not tried again. A library that
    // is already running is used as it is.
    static const bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            EngineLog::Error(std::string("Font: the TrueType library did not start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

// Opens the file at each size on first use and keeps it: a UI uses a handful of sizes.
class TrueTypeFont final : public Font {
public:
    TrueTypeFont(std::string normal, std::string bold) : _paths{std::move(normal), std::move(bold)} {}
    ~TrueTypeFont() override {
        for (auto& [key, font] : _open)
            if (font) TTF_CloseFont(font);
    }

    float Width(std::string_view utf8, int size, FontStyle style) const override {
        TTF_Font* font = Get(size, style);
        if (!font || utf8.empty()) return 0.0f;
        int w = 0, h = 0;
        // The view need not end in a null character, which the C call relies on, hence the copy.
        const std::string text(utf8);
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    }
    float LineHeight(int size, FontStyle style) const override {
        TTF_Font* font = Get(size, style);
        return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
    }
    float Ascent(int size, FontStyle style) const override {
        TTF_Font* font = Get(size, style);
        return font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f;
    }
    void* NativeHandle(int size, FontStyle style) const override { return Get(size, style); }

    // Probes the normal file at one size; a bold file that is missing does not fail the probe,
    // since Get falls back to the normal one.
    bool Opens() const { return Get(16, FontStyle::Normal) != nullptr; }

private:
    TTF_Font* Get(int size, FontStyle style) const {
        if (size < 1) size = 1;
        const int index = style == FontStyle::Bold ? 1 : 0;
        std::lock_guard lock(_mutex);
        const auto key = std::make_pair(size, index);
        // A stored null is returned as well, so a file that cannot be opened gives one error for a
        // size and style instead of one per measurement.
        if (auto it = _open.find(key); it != _open.end()) return it->second;
        TTF_Font* font = nullptr;
        if (InitTtf()) {
            font = TTF_OpenFont(_paths[index].c_str(), size);
            // The fallback is opened as a separate handle under the bold key, so the destructor
            // closes each handle exactly once.
            if (!font && index == 1) font = TTF_OpenFont(_paths[0].c_str(), size);
            if (!font)
                EngineLog::Error("Font: cannot open \"" + _paths[index] + "\" at size " +
                                 std::to_string(size) + ": " + TTF_GetError());
        }
        _open[key] = font;
        return font;
    }

    std::string _paths[2];
    mutable std::mutex _mutex;
    mutable std::map<std::pair<int, int>, TTF_Font*> _open;
};

} // namespace

std::string Fonts::DefaultPath(FontStyle style) {
    return std::string(FontDirectory) + (style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::unique_ptr<Font> Fonts::OpenTrueType(const std::string& normalPath, const std::string& boldPath) {
    auto font = std::make_unique<TrueTypeFont>(normalPath, boldPath);
    if (!font->Opens()) return nullptr;
    return font;
}

std::unique_ptr<Font> Fonts::FixedWidth() {
    return std::make_unique<FixedWidthFont>();
}

const Font& Fonts::Default() {
    // The result is never null, because FixedWidth() steps in; callers may keep the reference.
    static const std::unique_ptr<Font> font = [] {
        std::unique_ptr<Font> f = OpenTrueType(DefaultPath(FontStyle::Normal), DefaultPath(FontStyle::Bold));
        if (!f) {
            EngineLog::Error("Font: the default font is missing; texts are laid out with fixed widths");
            f = FixedWidth();
        }
        return f;
    }();
    return *font;
}

} // namespace Platform
