/*
 * Turns 2D quads and text runs into one vertex list plus a list of batches, then draws them in
 * order. Draw sets the blend state, sends each entry through AddImage or AddText to AddQuad, and
 * Flush uploads and draws what has gathered. Flush also empties both lists, so nothing carries
 * over to the next layer. Init must succeed before Draw or WarmUp is called.
 */
#include "platform/render/GLPass2D.h"

#include "platform/render/GLShaders.h"
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace Platform::GLDetail {

// The zero checks matter when Init failed or never ran: the GL entry points may not have been
// loaded then.
Pass2D::~Pass2D() {
    if (_vao) gl.DeleteVertexArrays(1, &_vao);
    if (_vbo) gl.DeleteBuffers(1, &_vbo);
    if (_white) gl.DeleteTextures(1, &_white);
}

bool Pass2D::Init(std::string& error) {
    if (!_program.Link(Vertex2D, Fragment2D, error)) return false;
    _uMatrix = _program.Uniform("uMatrix");
    _uTexture = _program.Uniform("uTexture");
    gl.GenVertexArrays(1, &_vao);
    gl.GenBuffers(1, &_vbo);
    gl.BindVertexArray(_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Attributes start at floats 0, 3 and 5 of the nine in Vertex, so bytes 0, 12 and 20 with a
    // stride of 36. Each pointer call captures the buffer bound at that moment, so _vbo has to be
    // bound first.
    const GLsizei stride = sizeof(Vertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    gl.BindVertexArray(0);
    // Sampled like a text texture (filtered, sides not powers of two), so plain colours and text
    // share the driver's shader code instead of each needing their own.
    std::array<unsigned char, 3 * 3 * 4> white;
    white.fill(255);
    _white = UploadTexture(3, 3, white.data());
    return true;
}

void Pass2D::BeginState() {
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
}

void Pass2D::WarmUp(const Matrix4x4& matrix) {
    BeginState();
    const std::array<Vector3, 4> corner = {Vector3(-1.0f, -1.0f, 0.0f), Vector3(-1.0f, -0.99f, 0.0f),
                                           Vector3(-0.99f, -0.99f, 0.0f), Vector3(-0.99f, -1.0f, 0.0f)};
    const std::array<Vector2, 4> uv = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    // Clip -1 means unclipped, which is why Flush can be given an empty layer below: it looks up
    // no clip rectangle.
    AddQuad(corner, uv, Color(1.0f), _white, -1);
    RenderStats stats;
    Flush(Layer2D(), matrix, stats);
    // Depth writes go back on because a depth clear obeys the mask too; left off, later clears
    // would keep old depth.
    gl.DepthMask(GL_TRUE);
}

void Pass2D::Draw(const Layer2D& layer, const Matrix4x4& matrix, RenderStats& stats) {
    BeginState();
    for (const Layer2D::Draw& d : layer.draws()) {
        if (d.kind == Layer2D::Kind::Quad)
            AddImage(layer.quads()[d.index], d.clip);
        else
            AddText(layer.texts()[d.index], d.clip);
    }
    Flush(layer, matrix, stats);
    gl.DepthMask(GL_TRUE);
}

void Pass2D::AddQuad(const std::array<Vector3, 4>& c, const std::array<Vector2, 4>& uv, const Color& color,
                     GLuint texture, int32_t clip) {
    if (color.a <= 0.0f) return;
    // Only the last batch can grow, which preserves the painting order. Quads with textures A, A,
    // B, A under one clip give three batches, starting at vertices 0, 12 and 18.
    if (_batches.empty() || _batches.back().texture != texture || _batches.back().clip != clip)
        _batches.push_back({texture, clip, static_cast<GLsizei>(_vertices.size()), 0});
    // Two triangles: bottom-left, top-left, top-right and bottom-left, top-right, bottom-right.
    for (size_t k : {0, 1, 2, 0, 2, 3})
        _vertices.push_back({c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a});
    _batches.back().count += 6;
}

void Pass2D::AddImage(const Quad2D& quad, int32_t clip) {
    GLuint texture = _white;
    Vector4 r(0.0f, 0.0f, 1.0f, 1.0f);
    // Without a texture the quad falls back to plain white over its full area, so the vertex
    // colour alone shows.
    if (const Texture* t = _textures.Image(quad.image, quad.imageName)) {
        texture = t->id;
        r = quad.uvRect;
    }
    // Texture rows run top to bottom, image coordinates bottom to top.
    const float u0 = r.x, u1 = r.x + r.z, v0 = 1.0f - r.y, v1 = 1.0f - (r.y + r.w);
    AddQuad(quad.corners, {Vector2(u0, v0), Vector2(u0, v1), Vector2(u1, v1), Vector2(u1, v0)}, quad.color,
            texture, clip);
}

void Pass2D::AddText(const TextRun2D& run, int32_t clip) {
    if (run.text.empty() || !run.font) return;
    const Texture* t = _textures.Text(run.text, run.font, run.pixelSize, run.bold);
    if (!t) return;
    const float x0 = run.topLeft.x, top = run.topLeft.y;
    // The quad takes its size from the rendered texture: 100 x 20 pixels at 0.5 units per pixel
    // span 50 units to the right and 10 down from topLeft.
    const float x1 = x0 + static_cast<float>(t->width) * run.unitsPerPixel;
    const float bottom = top - static_cast<float>(t->height) * run.unitsPerPixel;
    const Vector2 local[4] = {{x0, bottom}, {x0, top}, {x1, top}, {x1, bottom}};
    std::array<Vector3, 4> corners;
    for (size_t k = 0; k < 4; ++k)
        corners[k] = Vector3(run.localToLayer * Vector4(local[k], 0.0f, 1.0f));
    AddQuad(corners, {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}, run.color, t->id, clip);
}

void Pass2D::Flush(const Layer2D& layer, const Matrix4x4& matrix, RenderStats& stats) {
    if (_vertices.empty()) return;
    _program.Use();
    gl.UniformMatrix4fv(_uMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
    gl.Uniform1i(_uTexture, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                  _vertices.data(), GL_STREAM_DRAW);
    // Starts from the assumption that the scissor test is off, so leading unclipped batches change
    // no state. The last line of drawing restores that for the next caller.
    int32_t scissor = -1;
    for (const Batch& b : _batches) {
        if (b.clip != scissor) {
            if (b.clip < 0) {
                gl.Disable(GL_SCISSOR_TEST);
            } else {
                const ClipRect2D& c = layer.clips()[static_cast<size_t>(b.clip)];
                gl.Enable(GL_SCISSOR_TEST);
                // GL rejects a negative scissor size, so an inverted rectangle becomes an empty
                // one that hides its batch.
                gl.Scissor(c.x + _originX, c.y + _originY, std::max(c.width, 0), std::max(c.height, 0));
            }
            scissor = b.clip;
        }
        gl.BindTexture(GL_TEXTURE_2D, b.texture);
        gl.DrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    if (scissor >= 0) gl.Disable(GL_SCISSOR_TEST);
    _vertices.clear();
    _batches.clear();
}

} // namespace Platform::GLDetail
