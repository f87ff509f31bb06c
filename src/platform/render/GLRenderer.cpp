#include "platform/render/GLRenderer.h"

#include "platform/log/EngineLog.h"
#include "platform/render/Camera.h"
#include "platform/render/GLInternal.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unordered_map>

namespace Platform {
namespace GLDetail {

Functions gl;

bool Load(void* (*getProc)(const char*), const char** missing) {
#define BOWMAN_GL_LOAD(name, type)                                                                           \
    gl.name = reinterpret_cast<type>(getProc("gl" #name));                                                   \
    if (!gl.name) {                                                                                          \
        *missing = "gl" #name;                                                                               \
        return false;                                                                                        \
    }
    BOWMAN_GL_FUNCTIONS(BOWMAN_GL_LOAD)
#undef BOWMAN_GL_LOAD
    return true;
}

} // namespace GLDetail

namespace {
using GLDetail::gl;

constexpr int MaxPointLights = 8;
constexpr int ShadowMapSize = 1536;

const char* const SceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUV = aUV;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const SceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vLight;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSaturation;
uniform float uSmoothness;
uniform int uMode;          // 0 lit, 1 unlit, 2 soft sprite
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uSun;
uniform vec3 uSunDirection; // where the light travels
uniform vec3 uSunColor;
uniform int uShadows;       // 0 none, 1 hard, 2 soft
uniform int uReceiveShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform vec4 uPointSpot[8]; // spot lights: the cone's axis and the cosine of its half angle
uniform int uFogMode;       // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;    // start, end, density

float Shadow(vec3 n, vec3 l) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - max(dot(n, l), 0.0));
    float z = p.z - bias;
    if (uShadows == 1) return texture(uShadowMap, vec3(p.xy, z));
    // Four filtered lookups on a rotated grid: each compares a 2 x 2 texel block already, so
    // the edge is softened over about three texels for the cost of four taps.
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * uShadowTexel, z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * uShadowTexel, z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * uShadowTexel, z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * uShadowTexel, z));
    return sum * 0.25;
}

void main() {
    vec4 base = uColor * vColor;
    if (uMode == 2) {
        float d = length(vUV - vec2(0.5)) * 2.0;
        base.a *= clamp(1.0 - d * d, 0.0, 1.0);
        if (base.a <= 0.002) discard;
    }
    vec3 rgb = base.rgb;
    float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(vec3(grey), rgb, clamp(1.0 + uSaturation * 0.5, 0.0, 2.0));
    if (uMode == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPosition - vWorld);
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 specular = vec3(0.0);
        float shininess = mix(8.0, 256.0, uSmoothness);
        if (uSun == 1) {
            vec3 l = -uSunDirection;
            float ndl = max(dot(n, l), 0.0);
            float lit = 1.0;
            if (uShadows > 0 && uReceiveShadows == 1 && ndl > 0.0)
                lit = mix(1.0, Shadow(n, l), uShadowStrength);
            light += uSunColor * ndl * lit;
            if (ndl > 0.0)
                specular += uSunColor * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * uSmoothness * lit;
        }
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPositionRange[i].xyz - vWorld;
            float dist = length(d);
            float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
            vec3 l = d / max(dist, 1e-4);
            vec4 spot = uPointSpot[i];
            if (spot.w > -1.0) {
                // Soft over the outer tenth of the cone's angle.
                float c = dot(-l, spot.xyz);
                fade *= smoothstep(spot.w, mix(spot.w, 1.0, 0.1), c);
            }
            light += uPointColor[i] * max(dot(n, l), 0.0) * fade * fade;
        }
        rgb = rgb * light + specular;
    }
    rgb += uEmission;
    if (uFogMode > 0) {
        float dist = length(vWorld - uCameraPosition);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.z * dist);
        else f = exp(-pow(uFogParams.z * dist, 2.0));
        rgb = mix(uFogColor, rgb, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

const char* const DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const DepthFragment = R"(#version 330 core
void main() {}
)";

const char* const SkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

const char* const UIVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const UIFragmentShader = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUV) * vColor;
    if (fragColor.a <= 0.001) discard;
}
)";

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint loc = gl.GetUniformLocation(id, name);
        locations.emplace(name, loc);
        return loc;
    }
};

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& p, const char* vs, const char* fs, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl.DeleteShader(v);
        return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, v);
    gl.AttachShader(p.id, f);
    gl.LinkProgram(p.id);
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    return true;
}

struct GpuMesh {
    Ref<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
};

struct Frustum {
    std::array<Vector4, 6> planes;
    explicit Frustum(const Matrix4x4& m) {
        const Matrix4x4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (Vector4& p : planes)
            p /= glm::length(Vector3(p));
    }
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            const float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

class GLRenderBackend final : public RenderBackend {
public:
    explicit GLRenderBackend(Window& window) : _window(window) {}
    ~GLRenderBackend() override;

    bool Init(std::string& error);
    std::string_view name() const override { return "opengl"; }
    bool draws() const override { return true; }
    std::string deviceName() const override { return _device; }
    void Draw(RenderModule& world, RenderStats& stats) override;
    void Present() override { _window.Swap(); }
    bool SaveScreenshot(const std::string& path, std::string& error) override;

private:
    GpuMesh* Upload(const Mesh& mesh);
    void PurgeMeshes();
    void DrawCamera(RenderModule& world, const Camera& camera, RenderStats& stats);
    void ShadowPass(const std::vector<DrawItem>& items, const Matrix4x4& lightViewProjection,
                    RenderStats& stats);
    void DrawSky(const RenderView& view, const RenderSettings& settings);
    void SetMaterial(const DrawItem& item);

    // UI: quads of one texture each, batched while the texture stays the same.
    struct UIVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct UIBatch {
        GLuint texture;
        GLsizei first, count;
    };
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };
    void DrawCanvases(const UIModule& ui, bool worldSpace, const Matrix4x4& matrix, RenderStats& stats);
    void AddQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uv, const Color& color,
                 GLuint texture);
    void AddText(const UIDrawItem& item);
    const Texture* SpriteTexture(const Sprite& sprite);
    const Texture* TextTexture(const std::string& text, TTF_Font* font, int pixelSize, FontStyle style);
    void FlushUI(const Matrix4x4& matrix, RenderStats& stats);
    void EvictTextures();

    Window& _window;
    Program _ui;
    GLuint _uiVao = 0, _uiVbo = 0, _white = 0;
    std::vector<UIVertex> _uiVertices;
    std::vector<UIBatch> _uiBatches;
    std::vector<UIDrawItem> _uiItems;
    std::unordered_map<std::string, Texture> _sprites;
    std::unordered_map<std::string, Texture> _texts;
    int64_t _frame = 0;
    std::string _device;
    Program _scene, _depth, _sky;
    GLuint _skyVao = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::vector<DrawItem> _items;
    std::vector<float> _scratch;
    int _framesSincePurge = 0;
    int _width = 0, _height = 0;
};

GLRenderBackend::~GLRenderBackend() {
    _window.MakeCurrent();
    for (auto& [mesh, g] : _meshes) {
        gl.DeleteVertexArrays(1, &g.vao);
        gl.DeleteBuffers(1, &g.vbo);
        gl.DeleteBuffers(1, &g.ebo);
    }
    if (_shadowFbo) gl.DeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) gl.DeleteTextures(1, &_shadowTexture);
    if (_skyVao) gl.DeleteVertexArrays(1, &_skyVao);
    if (_uiVao) gl.DeleteVertexArrays(1, &_uiVao);
    if (_uiVbo) gl.DeleteBuffers(1, &_uiVbo);
    if (_white) gl.DeleteTextures(1, &_white);
    for (auto* cache : {&_sprites, &_texts})
        for (auto& [key, t] : *cache)
            gl.DeleteTextures(1, &t.id);
    for (Program* p : {&_scene, &_depth, &_sky, &_ui})
        if (p->id) gl.DeleteProgram(p->id);
}

bool GLRenderBackend::Init(std::string& error) {
    _window.MakeCurrent();
    const char* missing = nullptr;
    if (!GLDetail::Load(SDL_GL_GetProcAddress, &missing)) {
        error = std::string("OpenGL entry point missing: ") + missing;
        return false;
    }
    const GLubyte* renderer = gl.GetString(GL_RENDERER);
    const GLubyte* version = gl.GetString(GL_VERSION);
    _device = std::string(renderer ? reinterpret_cast<const char*>(renderer) : "unknown") + " (OpenGL " +
              (version ? reinterpret_cast<const char*>(version) : "?") + ")";
    if (!Link(_scene, SceneVertex, SceneFragment, error) ||
        !Link(_depth, DepthVertex, DepthFragment, error) || !Link(_sky, SkyVertex, SkyFragment, error) ||
        !Link(_ui, UIVertexShader, UIFragmentShader, error))
        return false;
    gl.GenVertexArrays(1, &_skyVao);
    gl.GenVertexArrays(1, &_uiVao);
    gl.GenBuffers(1, &_uiVbo);
    gl.BindVertexArray(_uiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    const GLsizei uiStride = sizeof(UIVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(5 * sizeof(float)));
    gl.BindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &_white);
    gl.BindTexture(GL_TEXTURE_2D, _white);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    gl.GenTextures(1, &_shadowTexture);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &_shadowFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    gl.DrawBuffer(GL_NONE);
    gl.ReadBuffer(GL_NONE);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

GpuMesh* GLRenderBackend::Upload(const Mesh& mesh) {
    GpuMesh& g = _meshes[&mesh];
    // The same address may now hold another mesh: only a live owner's version counts.
    if (g.owner.Get() == &mesh && g.version == mesh.version()) return &g;
    if (!g.vao) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ebo);
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei stride = 12 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    } else {
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const size_t n = mesh.vertices.size();
    _scratch.resize(n * 12);
    for (size_t i = 0; i < n; ++i) {
        float* v = &_scratch[i * 12];
        const Vector3& p = mesh.vertices[i];
        const Vector3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f);
        const Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z;
        v[6] = c.r, v[7] = c.g, v[8] = c.b, v[9] = c.a, v[10] = t.x, v[11] = t.y;
    }
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                  GL_DYNAMIC_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_DYNAMIC_DRAW);
    g.owner = Ref<Mesh>(const_cast<Mesh*>(&mesh));
    g.version = mesh.version();
    return &g;
}

void GLRenderBackend::PurgeMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.owner) {
            gl.DeleteVertexArrays(1, &it->second.vao);
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ebo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GLRenderBackend::Draw(RenderModule& world, RenderStats& stats) {
    _window.MakeCurrent();
    stats = RenderStats();
    _width = _window.width();
    _height = _window.height();
    Screen::SetSize(_width, _height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, _width, _height);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const std::vector<Camera*> cameras = world.CamerasInOrder();
    if (cameras.empty()) {
        // Nothing looks at the scene: a plain background rather than stale pixels.
        const RenderSettings& s = RenderSettings::Current();
        gl.ClearColor(s.horizonColor.r, s.horizonColor.g, s.horizonColor.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++_frame;
    for (Camera* c : cameras)
        DrawCamera(world, *c, stats);
    if (const UIModule* ui = UIModule::Current()) {
        const Matrix4x4 pixels =
            glm::orthoLH_NO(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
        gl.Disable(GL_DEPTH_TEST);
        DrawCanvases(*ui, false, pixels, stats);
    }
    if (++_framesSincePurge >= 120) {
        _framesSincePurge = 0;
        PurgeMeshes();
        EvictTextures();
    }
}

void GLRenderBackend::SetMaterial(const DrawItem& item) {
    const MaterialValues& v = item.values;
    gl.Uniform4f(_scene.Loc("uColor"), v.color.r, v.color.g, v.color.b, v.color.a);
    gl.Uniform3f(_scene.Loc("uEmission"), v.emission.r, v.emission.g, v.emission.b);
    gl.Uniform1f(_scene.Loc("uSaturation"), v.saturation);
    gl.Uniform1f(_scene.Loc("uSmoothness"), Mathf::Clamp01(v.smoothness));
    const ShaderKind kind = item.material->shader;
    const int mode = kind == ShaderKind::Particle || kind == ShaderKind::Additive
                         ? 2
                         : (kind == ShaderKind::Lit || kind == ShaderKind::Transparent ? 0 : 1);
    gl.Uniform1i(_scene.Loc("uMode"), mode);
    gl.Uniform1i(_scene.Loc("uReceiveShadows"), item.receiveShadows ? 1 : 0);
}

void GLRenderBackend::ShadowPass(const std::vector<DrawItem>& items, const Matrix4x4& lightViewProjection,
                                 RenderStats& stats) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.Viewport(0, 0, ShadowMapSize, ShadowMapSize);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    // Both faces cast: thin props and planes seen edge-on still shadow.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(1.5f, 2.0f);
    gl.UseProgram(_depth.id);
    gl.UniformMatrix4fv(_depth.Loc("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    const Frustum frustum(lightViewProjection);
    for (const DrawItem& item : items) {
        if (!item.castShadows || item.material->isTransparent()) continue;
        if (!frustum.Visible(item.mesh->bounds().Transformed(item.model))) continue;
        GpuMesh* g = Upload(*item.mesh);
        const Mesh::SubMesh& sm = item.mesh->submeshes[static_cast<size_t>(item.submesh)];
        gl.UniformMatrix4fv(_depth.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        gl.BindVertexArray(g->vao);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(sm.start) * sizeof(uint32_t)));
        ++stats.drawCalls;
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, _width, _height);
}

void GLRenderBackend::DrawSky(const RenderView& view, const RenderSettings& s) {
    gl.UseProgram(_sky.id);
    const Matrix4x4 inverse = glm::inverse(view.projection * view.view);
    gl.UniformMatrix4fv(_sky.Loc("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3f(_sky.Loc("uSky"), s.skyColor.r, s.skyColor.g, s.skyColor.b);
    gl.Uniform3f(_sky.Loc("uHorizon"), s.horizonColor.r, s.horizonColor.g, s.horizonColor.b);
    gl.Uniform3f(_sky.Loc("uGround"), s.groundColor.r, s.groundColor.g, s.groundColor.b);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(_skyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.DepthMask(GL_TRUE);
}

void GLRenderBackend::DrawCamera(RenderModule& world, const Camera& camera, RenderStats& stats) {
    RenderView view;
    view.camera = &camera;
    view.position = camera.transform().position();
    view.rotation = camera.transform().rotation();
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.width = _width;
    view.height = _height;
    const RenderSettings& settings = RenderSettings::Current();

    _items.clear();
    world.Collect(view, _items);

    // The sun: the brightest enabled directional light.
    const Light* sun = nullptr;
    std::vector<const Light*> points;
    for (const Light* l : world.lights()) {
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
        } else if (static_cast<int>(points.size()) < MaxPointLights) {
            points.push_back(l);
        }
    }

    Matrix4x4 lightViewProjection(1.0f);
    const bool shadows = sun && sun->shadows != LightShadows::None && settings.shadowDistance > 0.0f;
    if (shadows) {
        const Vector3 dir = Normalized(sun->transform().forward());
        const float radius = settings.shadowDistance * 0.6f;
        Vector3 centre =
            view.position + (view.rotation * Vectors::forward) * (settings.shadowDistance * 0.45f);
        const Vector3 up = std::fabs(dir.y) > 0.99f ? Vectors::forward : Vectors::up;
        Matrix4x4 lightView = glm::lookAtLH(Vector3(0.0f), dir, up);
        // Whole texels only, so shadows do not crawl as the camera moves.
        const float texel = 2.0f * radius / static_cast<float>(ShadowMapSize);
        Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        centre = Vector3(glm::inverse(lightView) * Vector4(c, 1.0f));
        lightView = glm::lookAtLH(centre - dir * radius * 3.0f, centre, up);
        const Matrix4x4 lightProjection =
            glm::orthoLH_NO(-radius, radius, -radius, radius, 0.05f, radius * 6.0f);
        lightViewProjection = lightProjection * lightView;
        ShadowPass(_items, lightViewProjection, stats);
    }

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, _width, _height);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky is drawn after the opaque things, only where they left the far plane.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
        gl.ClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    const Matrix4x4 viewProjection = view.projection * view.view;
    gl.UseProgram(_scene.id);
    gl.UniformMatrix4fv(_scene.Loc("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.UniformMatrix4fv(_scene.Loc("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    gl.Uniform3f(_scene.Loc("uCameraPosition"), view.position.x, view.position.y, view.position.z);
    gl.Uniform3f(_scene.Loc("uAmbientSky"), settings.ambientSkyColor.r, settings.ambientSkyColor.g,
                 settings.ambientSkyColor.b);
    gl.Uniform3f(_scene.Loc("uAmbientGround"), settings.ambientGroundColor.r, settings.ambientGroundColor.g,
                 settings.ambientGroundColor.b);
    gl.Uniform1i(_scene.Loc("uSun"), sun ? 1 : 0);
    if (sun) {
        const Vector3 d = Normalized(sun->transform().forward());
        const Color c = sun->color * sun->intensity;
        gl.Uniform3f(_scene.Loc("uSunDirection"), d.x, d.y, d.z);
        gl.Uniform3f(_scene.Loc("uSunColor"), c.r, c.g, c.b);
        gl.Uniform1f(_scene.Loc("uShadowStrength"), Mathf::Clamp01(sun->shadowStrength));
    }
    gl.Uniform1i(_scene.Loc("uShadows"), shadows ? (sun->shadows == LightShadows::Soft ? 2 : 1) : 0);
    gl.Uniform1f(_scene.Loc("uShadowTexel"), 1.0f / static_cast<float>(ShadowMapSize));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl.Uniform1i(_scene.Loc("uShadowMap"), 0);
    std::array<Vector4, MaxPointLights> pointPos{};
    std::array<Vector3, MaxPointLights> pointColor{};
    std::array<Vector4, MaxPointLights> pointSpot{};
    for (size_t i = 0; i < points.size(); ++i) {
        pointPos[i] = Vector4(points[i]->transform().position(), std::max(points[i]->range, 1e-3f));
        pointColor[i] = Vector3(points[i]->color) * points[i]->intensity;
        pointSpot[i] =
            points[i]->type == LightType::Spot
                ? Vector4(Normalized(points[i]->transform().forward()),
                          std::cos(glm::radians(std::clamp(points[i]->spotAngle, 1.0f, 179.0f) * 0.5f)))
                : Vector4(0.0f, 0.0f, 1.0f, -2.0f);
    }
    gl.Uniform1i(_scene.Loc("uPointCount"), static_cast<GLint>(points.size()));
    gl.Uniform4fv(_scene.Loc("uPointPositionRange"), MaxPointLights, glm::value_ptr(pointPos[0]));
    gl.Uniform3fv(_scene.Loc("uPointColor"), MaxPointLights, glm::value_ptr(pointColor[0]));
    gl.Uniform4fv(_scene.Loc("uPointSpot"), MaxPointLights, glm::value_ptr(pointSpot[0]));
    int fogMode = 0;
    if (settings.fog) fogMode = 1 + static_cast<int>(settings.fogMode);
    gl.Uniform1i(_scene.Loc("uFogMode"), fogMode);
    gl.Uniform3f(_scene.Loc("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    gl.Uniform3f(_scene.Loc("uFogParams"), settings.fogStartDistance, settings.fogEndDistance,
                 settings.fogDensity);

    // Opaque first, then the blended ones from far to near.
    const Frustum frustum(viewProjection);
    const Vector3 forward = view.rotation * Vectors::forward;
    std::vector<std::pair<float, const DrawItem*>> blended;
    std::vector<std::pair<float, const DrawItem*>> opaque;
    for (const DrawItem& item : _items) {
        const Bounds b = item.mesh->bounds().Transformed(item.model);
        if (!frustum.Visible(b)) continue;
        if (item.material->isTransparent())
            blended.emplace_back(glm::dot(b.center - view.position, forward), &item);
        else
            opaque.emplace_back(glm::dot(b.center - view.position, forward), &item);
    }
    // Near to far, so hidden fragments fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(blended.begin(), blended.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);
    auto draw = [&](const DrawItem& item) {
        GpuMesh* g = Upload(*item.mesh);
        const Mesh::SubMesh& sm = item.mesh->submeshes[static_cast<size_t>(item.submesh)];
        if (sm.count == 0) return;
        if (item.twoSided || item.material->doubleSided)
            gl.Disable(GL_CULL_FACE);
        else
            gl.Enable(GL_CULL_FACE);
        SetMaterial(item);
        gl.UniformMatrix4fv(_scene.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        gl.UniformMatrix3fv(_scene.Loc("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl.BindVertexArray(g->vao);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(sm.start) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(sm.count / 3);
    };
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    for (const auto& [depth, item] : opaque)
        draw(*item);
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(view, settings);
        gl.UseProgram(_scene.id);
    }
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    for (const auto& [depth, item] : blended) {
        if (item->material->shader == ShaderKind::Additive)
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        draw(*item);
    }
    if (const UIModule* ui = UIModule::Current()) DrawCanvases(*ui, true, viewProjection, stats);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

void GLRenderBackend::AddQuad(const std::array<Vector3, 4>& c, const std::array<Vector2, 4>& uv,
                              const Color& color, GLuint texture) {
    if (color.a <= 0.0f) return;
    if (_uiBatches.empty() || _uiBatches.back().texture != texture)
        _uiBatches.push_back({texture, static_cast<GLsizei>(_uiVertices.size()), 0});
    // Two triangles: bottom-left, top-left, top-right and bottom-left, top-right, bottom-right.
    for (int k : {0, 1, 2, 0, 2, 3})
        _uiVertices.push_back({c[static_cast<size_t>(k)].x, c[static_cast<size_t>(k)].y,
                               c[static_cast<size_t>(k)].z, uv[static_cast<size_t>(k)].x,
                               uv[static_cast<size_t>(k)].y, color.r, color.g, color.b, color.a});
    _uiBatches.back().count += 6;
}

const GLRenderBackend::Texture* GLRenderBackend::SpriteTexture(const Sprite& sprite) {
    if (sprite.file().empty()) return nullptr;
    const std::string path = sprite.file().full.string();
    auto it = _sprites.find(path);
    if (it == _sprites.end()) {
        Texture t;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &t.width, &t.height, &channels, 4);
        if (!data) {
            EngineLog::Error("Sprite " + sprite.name() + ": cannot read " + path + ": " +
                             stbi_failure_reason());
        } else {
            gl.GenTextures(1, &t.id);
            gl.BindTexture(GL_TEXTURE_2D, t.id);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            stbi_image_free(data);
        }
        // A file that failed stays failed (id 0) instead of being read again every frame.
        it = _sprites.emplace(path, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

const GLRenderBackend::Texture* GLRenderBackend::TextTexture(const std::string& text, TTF_Font* font,
                                                             int pixelSize, FontStyle style) {
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(font)) + "/" + std::to_string(pixelSize) +
                      (style == FontStyle::Bold ? "b:" : ":") + text;
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        Texture t;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rgba) {
            t.width = rgba->w;
            t.height = rgba->h;
            gl.GenTextures(1, &t.id);
            gl.BindTexture(GL_TEXTURE_2D, t.id);
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // SDL rows may be padded; upload row by row through a packed copy.
            std::vector<unsigned char> packed(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) *
                                              4);
            for (int y = 0; y < t.height; ++y)
                std::copy_n(static_cast<const unsigned char*>(rgba->pixels) +
                                static_cast<size_t>(y) * rgba->pitch,
                            static_cast<size_t>(t.width) * 4, &packed[static_cast<size_t>(y) * t.width * 4]);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          packed.data());
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (glyphs) SDL_FreeSurface(glyphs);
        it = _texts.emplace(std::move(key), t).first;
    }
    it->second.lastUsed = _frame;
    return it->second.id ? &it->second : nullptr;
}

void GLRenderBackend::AddText(const UIDrawItem& item) {
    const TextLayout& layout = *item.layout;
    if (layout.lines.empty() || layout.fontSize <= 0) return;
    // Screen-space text is rasterised at its size on screen; world-space text at a size that
    // stays sharp close up.
    // Screen pixels per local unit (the canvas scale and any scale of the element).
    const float scale = std::max(glm::length(Vector3(item.localToWorld[0])), 1e-3f);
    const int size = layout.fontSize;
    int pixelSize = item.canvas->isScreenSpace() ? static_cast<int>(std::lround(size * scale))
                                                 : std::clamp(size * 2, 16, 128);
    pixelSize = std::clamp(pixelSize, 4, 256);
    TTF_Font* font = static_cast<TTF_Font*>(item.text->font().NativeHandle(pixelSize, layout.fontStyle));
    if (!font) return;
    // Local units per raster pixel.
    const float unit = static_cast<float>(size) / static_cast<float>(pixelSize);
    for (const TextLine& line : layout.lines)
        for (const TextRun& run : line.runs) {
            if (run.text.empty()) continue;
            const Texture* t = TextTexture(run.text, font, pixelSize, layout.fontStyle);
            if (!t) continue;
            const float x0 = line.topLeft.x + run.x, top = line.topLeft.y;
            const float x1 = x0 + static_cast<float>(t->width) * unit;
            const float bottom = top - static_cast<float>(t->height) * unit;
            std::array<Vector3, 4> corners;
            const Vector2 local[4] = {{x0, bottom}, {x0, top}, {x1, top}, {x1, bottom}};
            for (size_t k = 0; k < 4; ++k)
                corners[k] = Vector3(item.localToWorld * Vector4(local[k], 0.0f, 1.0f));
            Color c = run.color;
            c.a *= item.groupAlpha;
            AddQuad(corners, {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}, c, t->id);
        }
}

void GLRenderBackend::FlushUI(const Matrix4x4& matrix, RenderStats& stats) {
    if (_uiVertices.empty()) return;
    gl.UseProgram(_ui.id);
    gl.UniformMatrix4fv(_ui.Loc("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    gl.Uniform1i(_ui.Loc("uTexture"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(_uiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiVertices.size() * sizeof(UIVertex)),
                  _uiVertices.data(), GL_STREAM_DRAW);
    for (const UIBatch& b : _uiBatches) {
        gl.BindTexture(GL_TEXTURE_2D, b.texture);
        gl.DrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    _uiVertices.clear();
    _uiBatches.clear();
}

void GLRenderBackend::DrawCanvases(const UIModule& ui, bool worldSpace, const Matrix4x4& matrix,
                                   RenderStats& stats) {
    const std::vector<Canvas*> canvases = ui.CanvasesInDrawOrder();
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    for (const Canvas* canvas : canvases) {
        if (canvas->isScreenSpace() == worldSpace) continue;
        _uiItems.clear();
        ui.CollectDrawItems(*canvas, _uiItems);
        for (const UIDrawItem& item : _uiItems) {
            if (item.image) {
                GLuint texture = _white;
                Vector4 r(0.0f, 0.0f, 1.0f, 1.0f);
                if (item.sprite)
                    if (const Texture* t = SpriteTexture(*item.sprite)) {
                        texture = t->id;
                        r = item.sprite->uvRect();
                    }
                // Texture rows run top to bottom, sprite coordinates bottom to top.
                const float u0 = r.x, u1 = r.x + r.z, v0 = 1.0f - r.y, v1 = 1.0f - (r.y + r.w);
                AddQuad(item.corners, {Vector2(u0, v0), Vector2(u0, v1), Vector2(u1, v1), Vector2(u1, v0)},
                        item.color, texture);
            } else if (item.text && item.layout) {
                AddText(item);
            }
        }
    }
    FlushUI(matrix, stats);
    gl.DepthMask(GL_TRUE);
}

void GLRenderBackend::EvictTextures() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > 300) {
            gl.DeleteTextures(1, &it->second.id);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

bool GLRenderBackend::SaveScreenshot(const std::string& path, std::string& error) {
    _window.MakeCurrent();
    const int w = _width > 0 ? _width : _window.width();
    const int h = _height > 0 ? _height : _window.height();
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom.
    const size_t row = static_cast<size_t>(w) * 3;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    if (!stbi_write_png(path.c_str(), w, h, 3, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<RenderBackend> CreateGLRenderBackend(Window& window, std::string& error) {
    auto backend = std::make_unique<GLRenderBackend>(window);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

} // namespace Platform
