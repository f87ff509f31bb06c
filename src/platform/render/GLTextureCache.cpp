/*
 * Turns image files and runs of text into GL textures and keeps them in two maps, so a repeated
 * request costs one lookup. A miss builds the texture and stores the entry even when that fails;
 * id 0 marks the failure, and callers then get null. Text entries carry the number of the frame
 * that last asked for them, and Evict compares it with the counter NextFrame advances. Returned
 * pointers refer to map entries, so those for text last only until Evict erases them.
 */
#include "platform/render/GLTextureCache.h"

#include "platform/log/EngineLog.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <stb/stb_image.h>
#include <vector>

namespace Platform::GLDetail {
namespace {

// Text textures no frame has drawn for this long are freed.
constexpr int64_t TextLifetimeFrames = 300;

} // namespace

// Leaves the new texture bound to GL_TEXTURE_2D and hands ownership of the id to the caller.
GLuint UploadTexture(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Covers the same four fields as TextKeyEqual. A stored TextKey converts to a view first, so both
// forms hash alike.
size_t TextureCache::TextKeyHash::operator()(const TextKeyView& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    h ^= std::hash<const void*>()(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    // Size and weight share one number without clashing: 24 gives 48, 24 bold 49 and 25 gives 50.
    h ^=
        static_cast<size_t>(k.pixelSize * 2 + (k.bold ? 1 : 0)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

TextureCache::~TextureCache() {
    for (auto& [path, t] : _images)
        gl.DeleteTextures(1, &t.id);
    for (auto& [key, t] : _texts)
        gl.DeleteTextures(1, &t.id);
}

const Texture* TextureCache::Image(std::string_view path, std::string_view name) {
    if (path.empty()) return nullptr;
    auto it = _images.find(path);
    if (it == _images.end()) {
        Texture t;
        const std::string file(path);
        int channels = 0;
        // The final 4 asks for four channels whatever the file holds, matching the RGBA upload.
        unsigned char* data = stbi_load(file.c_str(), &t.width, &t.height, &channels, 4);
        if (!data) {
            EngineLog::Error("Sprite " + std::string(name) + ": cannot read " + file + ": " +
                             stbi_failure_reason());
        } else {
            t.id = UploadTexture(t.width, t.height, data);
            stbi_image_free(data);
        }
        // A file that failed stays failed (id 0) instead of being read again every frame.
        it = _images.emplace(file, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

const Texture* TextureCache::Text(std::string_view text, void* font, int pixelSize, bool bold) {
    const TextKeyView key{font, pixelSize, bold, text};
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        Texture t;
        // A string_view need not end in a null character, which the C call relies on.
        const std::string utf8(text);
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), utf8.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rgba) {
            t.width = rgba->w;
            t.height = rgba->h;
            // SDL rows may be padded; upload through a packed copy.
            const size_t row = static_cast<size_t>(t.width) * 4;
            std::vector<unsigned char> packed(row * static_cast<size_t>(t.height));
            for (int y = 0; y < t.height; ++y)
                std::copy_n(static_cast<const unsigned char*>(rgba->pixels) +
                                static_cast<size_t>(y) * rgba->pitch,
                            row, &packed[static_cast<size_t>(y) * row]);
            t.id = UploadTexture(t.width, t.height, packed.data());
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (glyphs) SDL_FreeSurface(glyphs);
        it = _texts.emplace(TextKey{font, pixelSize, bold, utf8}, t).first;
    }
    it->second.lastUsed = _frame;
    return it->second.id ? &it->second : nullptr;
}

void TextureCache::Evict() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        // Text last used in frame 100 survives frame 400 and goes in frame 401.
        if (_frame - it->second.lastUsed > TextLifetimeFrames) {
            // GL ignores id 0, so entries that failed to render can be erased the same way.
            gl.DeleteTextures(1, &it->second.id);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform::GLDetail
