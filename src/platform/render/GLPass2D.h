#pragma once
// Draws a 2D layer: its quads and text runs become textured triangles, batched while the
// texture and the clip stay the same, blended over what is drawn, without depth.
#include "platform/math/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLTextureCache.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
struct RenderStats;
}

namespace Platform::GLDetail {

class Pass2D {
public:
    explicit Pass2D(TextureCache& textures) : _textures(textures) {}
    // Needs the context of Init to be current.
    ~Pass2D();
    Pass2D(const Pass2D&) = delete;
    Pass2D& operator=(const Pass2D&) = delete;

    bool Init(std::string& error);
    // Draws `layer`, whose space `matrix` takes to clip space, into the bound framebuffer.
    void Draw(const Layer2D& layer, const Matrix4x4& matrix, RenderStats& stats);
    // Draws a pixel-sized quad with `matrix`, in the depth test state the caller set, so the
    // driver builds its shader code for 2D before the first frame.
    void WarmUp(const Matrix4x4& matrix);
    // Where the viewport starts in the framebuffer, in pixels: clip rectangles are relative to it.
    void SetOrigin(int x, int y) {
        _originX = x;
        _originY = y;
    }

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        int32_t clip;
        GLsizei first, count;
    };

    static void BeginState();
    void AddQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uv, const Color& color,
                 GLuint texture, int32_t clip);
    void AddImage(const Quad2D& quad, int32_t clip);
    void AddText(const TextRun2D& run, int32_t clip);
    void Flush(const Layer2D& layer, const Matrix4x4& matrix, RenderStats& stats);

    TextureCache& _textures;
    int _originX = 0, _originY = 0;
    Program _program;
    GLint _uMatrix = -1, _uTexture = -1;
    GLuint _vao = 0, _vbo = 0;
    // Plain colours sample this white texture.
    GLuint _white = 0;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

} // namespace Platform::GLDetail
