#pragma once
// Textures of the 2D layers: image files, read once each, and runs of text rasterised in
// white (tinted when drawn), freed once unused for a while.
#include "platform/render/GLInternal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform::GLDetail {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
};

// A linearly filtered, edge-clamped RGBA texture of tightly packed rows.
GLuint UploadTexture(int width, int height, const unsigned char* rgba);

class TextureCache {
public:
    TextureCache() = default;
    // Needs the context of the uploads to be current.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the image file at `path`; null when it cannot be read, which is logged
    // once, naming the sprite `name`.
    const Texture* Image(std::string_view path, std::string_view name);
    // `text` drawn in white with `font` (a TTF_Font* opened at `pixelSize`); null when there
    // is nothing to draw.
    const Texture* Text(std::string_view text, void* font, int pixelSize, bool bold);

    // Counts frames for eviction; call once per drawn frame.
    void NextFrame() { ++_frame; }
    // Frees the text textures no frame used for a while (images stay: a game shows few).
    void Evict();

private:
    // Lookups take views, so a steady frame finds its textures without building keys.
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct TextKeyView {
        const void* font;
        int pixelSize;
        bool bold;
        std::string_view text;
    };
    struct TextKey {
        const void* font;
        int pixelSize;
        bool bold;
        std::string text;
        operator TextKeyView() const { return {font, pixelSize, bold, text}; }
    };
    struct TextKeyHash {
        using is_transparent = void;
        size_t operator()(const TextKeyView& k) const;
    };
    struct TextKeyEqual {
        using is_transparent = void;
        bool operator()(const TextKeyView& a, const TextKeyView& b) const {
            return a.font == b.font && a.pixelSize == b.pixelSize && a.bold == b.bold && a.text == b.text;
        }
    };

    std::unordered_map<std::string, Texture, StringHash, std::equal_to<>> _images;
    std::unordered_map<TextKey, Texture, TextKeyHash, TextKeyEqual> _texts;
    int64_t _frame = 0;
};

} // namespace Platform::GLDetail
