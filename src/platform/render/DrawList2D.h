#pragma once
// Flat 2D drawing handed to the renderer each frame by whatever draws interfaces (the UI
// toolkit): coloured quads, optionally showing part of an image file, and text runs, in
// drawing order, each optionally clipped to a rectangle of the screen. The renderer knows
// nothing of canvases or graphics; the toolkit knows nothing of textures.
#include "platform/math/Math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

// Window pixels, origin bottom-left.
struct ClipRect2D {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Quad2D {
    // Bottom-left, top-left, top-right, bottom-right, in the layer's space.
    std::array<Vector3, 4> corners{};
    Color color{1.0f};
    // The image file shown (a full path), or empty for a plain colour.
    std::string_view image;
    // The sprite that shows the image, named in the error when the file cannot be read.
    std::string_view imageName;
    // The part of the image shown: x, y, width, height in texture coordinates, y up.
    Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

// One run of text of one colour, rasterised by the renderer at `pixelSize`.
struct TextRun2D {
    std::string_view text;
    // The SDL_ttf font (TTF_Font*) opened at `pixelSize`.
    void* font = nullptr;
    int pixelSize = 0;
    bool bold = false;
    // The run's top-left corner in its local space, the local units one raster pixel covers,
    // and that space's matrix to the layer's space.
    Vector2 topLeft{0.0f};
    float unitsPerPixel = 1.0f;
    Matrix4x4 localToLayer{1.0f};
    Color color{1.0f};
};

// One layer's draws in order. Its strings and images are views: they must stay valid until
// the frame is drawn.
class Layer2D {
public:
    enum class Kind : uint8_t { Quad, Text };
    struct Draw {
        Kind kind;
        uint32_t index; // into quads() or texts()
        int32_t clip;   // into clips(), or -1
    };

    // The clip for the draws that follow.
    int32_t AddClip(const ClipRect2D& rect) {
        _clips.push_back(rect);
        return static_cast<int32_t>(_clips.size() - 1);
    }
    void Add(const Quad2D& quad, int32_t clip = -1) {
        _draws.push_back({Kind::Quad, static_cast<uint32_t>(_quads.size()), clip});
        _quads.push_back(quad);
    }
    void Add(const TextRun2D& run, int32_t clip = -1) {
        _draws.push_back({Kind::Text, static_cast<uint32_t>(_texts.size()), clip});
        _texts.push_back(run);
    }
    // Keeps the capacity, so a steady frame fills it without allocating.
    void Clear() {
        _draws.clear();
        _quads.clear();
        _texts.clear();
        _clips.clear();
    }

    const std::vector<Draw>& draws() const { return _draws; }
    const std::vector<Quad2D>& quads() const { return _quads; }
    const std::vector<TextRun2D>& texts() const { return _texts; }
    const std::vector<ClipRect2D>& clips() const { return _clips; }
    bool empty() const { return _draws.empty(); }

private:
    std::vector<Draw> _draws;
    std::vector<Quad2D> _quads;
    std::vector<TextRun2D> _texts;
    std::vector<ClipRect2D> _clips;
};

struct DrawList2D {
    // In world units, drawn by every camera after its transparent things.
    Layer2D world;
    // In window pixels (origin bottom-left), drawn over everything once the cameras are done.
    Layer2D screen;

    void Clear() {
        world.Clear();
        screen.Clear();
    }
};

// Implemented by an engine module that draws in 2D; the render module asks it for the frame's
// list just before drawing.
class DrawList2DSource {
public:
    virtual ~DrawList2DSource() = default;
    // Appends this frame's draws to `out`.
    virtual void FillDrawList2D(DrawList2D& out) const = 0;
};

} // namespace Platform
