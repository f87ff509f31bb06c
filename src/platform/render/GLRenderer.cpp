#include "platform/render/GLRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GLCameraPass.h"
#include "platform/render/GLInternal.h"
#include "platform/render/GLMeshCache.h"
#include "platform/render/GLPass2D.h"
#include "platform/render/GLTextureCache.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image_write.h>
#include <vector>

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

// How often meshes and text textures nothing uses any more are freed.
constexpr int PurgeEveryFrames = 120;
// Beside the portrait area of a landscape window.
constexpr Color SideFill{0.035f, 0.04f, 0.05f, 1.0f};

class GLRenderBackend final : public RenderBackend {
public:
    GLRenderBackend(Window& window, const GLRenderOptions& options) : _window(window) {
        _cameraPass.SetPointLightLimit(options.pointLights);
    }
    // The passes and caches free their GL objects in the window's context.
    ~GLRenderBackend() override { _window.MakeCurrent(); }

    bool Init(std::string& error);
    std::string_view name() const override { return "opengl"; }
    bool draws() const override { return true; }
    std::string deviceName() const override { return _device; }
    void Draw(RenderModule& world, RenderStats& stats) override;
    void Present() override { _window.Swap(); }
    bool SaveScreenshot(const std::string& path, std::string& error) override;

private:
    void WarmUp();
    void FillSides(const ScreenArea& area);

    Window& _window;
    std::string _device;
    GLDetail::MeshCache _meshes;
    GLDetail::TextureCache _textures;
    GLDetail::Pass2D _pass2D{_textures};
    GLDetail::CameraPass _cameraPass{_meshes, _pass2D};
    // Kept from frame to frame, so a steady frame allocates nothing.
    std::vector<Camera*> _cameras;
    DrawList2D _drawList2D;
    int _framesSincePurge = 0;
    int _width = 0, _height = 0;
};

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
    if (!_cameraPass.Init(error) || !_pass2D.Init(error)) return false;
    WarmUp();
    return true;
}

// Part of opening the device, so that no first frame (of the start screen or of a level) waits
// for the driver to build shader code. Nothing drawn here is ever shown: the drawable is cleared.
void GLRenderBackend::WarmUp() {
    const int w = std::max(_window.drawableWidth(), 1);
    const int h = std::max(_window.drawableHeight(), 1);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, w, h);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    _cameraPass.WarmUp(w, h);
    gl.Disable(GL_DEPTH_TEST);
    _pass2D.WarmUp(Matrix4x4(1.0f));
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The rasteriser's threads and the targets' memory come up now too, not in the first frame.
    gl.Finish();
}

void GLRenderBackend::Draw(RenderModule& world, RenderStats& stats) {
    _window.MakeCurrent();
    stats = RenderStats();
    const ScreenArea area = _window.area();
    _width = area.width;
    _height = area.height;
    Screen::SetSize(_width, _height);
    _drawList2D.Clear();
    world.Collect2D(_drawList2D);

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(area.x, area.y, _width, _height);
    _cameraPass.SetOrigin(area.x, area.y);
    _pass2D.SetOrigin(area.x, area.y);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    world.CamerasInOrder(_cameras);
    if (_cameras.empty()) {
        // Nothing looks at the scene: a plain background rather than stale pixels.
        const RenderSettings& s = RenderSettings::Current();
        gl.ClearColor(s.horizonColor.r, s.horizonColor.g, s.horizonColor.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    _textures.NextFrame();
    for (const Camera* c : _cameras)
        _cameraPass.Draw(world, *c, _width, _height, _drawList2D.world, stats);
    if (!_drawList2D.screen.empty()) {
        const Matrix4x4 pixels =
            glm::orthoLH_NO(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
        gl.Disable(GL_DEPTH_TEST);
        _pass2D.Draw(_drawList2D.screen, pixels, stats);
    }
    FillSides(area);
    if (++_framesSincePurge >= PurgeEveryFrames) {
        _framesSincePurge = 0;
        _meshes.Purge();
        _textures.Evict();
    }
}

// The drawable outside the game's area: the camera clears reach the whole drawable, so this
// comes last.
void GLRenderBackend::FillSides(const ScreenArea& area) {
    const int dw = _window.drawableWidth();
    const int dh = _window.drawableHeight();
    if (area.x <= 0 && area.width >= dw && area.height >= dh) return;
    gl.Viewport(0, 0, dw, dh);
    gl.Enable(GL_SCISSOR_TEST);
    gl.ClearColor(SideFill.r, SideFill.g, SideFill.b, 1.0f);
    gl.Scissor(0, 0, area.x, dh);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Scissor(area.x + area.width, 0, dw - area.x - area.width, dh);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
}

bool GLRenderBackend::SaveScreenshot(const std::string& path, std::string& error) {
    _window.MakeCurrent();
    // The whole drawable, sides and all: what the player sees.
    const int w = _window.drawableWidth();
    const int h = _window.drawableHeight();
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

std::unique_ptr<RenderBackend> CreateGLRenderBackend(Window& window, std::string& error,
                                                     const GLRenderOptions& options) {
    auto backend = std::make_unique<GLRenderBackend>(window, options);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

} // namespace Platform
