#pragma once
// The engine's rendering facility: knows every enabled renderer, camera and light, and in the
// frame's render step hands them to its backend (OpenGL, or the null one that draws nothing).
#include "platform/engine/EngineModule.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Camera;
struct DrawList2D;
class Light;
class RenderModule;
class RenderSettings;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    // Seconds spent in the last frame's render step, presenting excluded.
    double seconds = 0.0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view name() const = 0;
    // False for the null backend: nothing is ever drawn.
    virtual bool draws() const = 0;
    // The GPU's own description ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty when none.
    virtual std::string deviceName() const { return {}; }
    virtual void Draw(RenderModule& world, RenderStats& stats) = 0;
    // Shows the drawn frame (swaps the window's buffers).
    virtual void Present() {}
    // Writes the last drawn frame as a PNG; false with the reason in `error`.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

std::unique_ptr<RenderBackend> CreateNullRenderBackend();

class RenderModule : public EngineModule {
public:
    // Null means the null backend.
    explicit RenderModule(std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    // The module of the current engine, added to it on first use.
    static RenderModule& Get();
    // Null when the current engine has none.
    static RenderModule* Find();

    RenderBackend& backend() { return *_backend; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    // With a window every frame is drawn; headless, only frames that take a screenshot.
    void SetDrawEveryFrame(bool every) { _drawEveryFrame = every; }
    bool drawEveryFrame() const { return _drawEveryFrame; }
    // Draws this frame (if it would not be drawn anyway) and writes it to `path` as a PNG.
    void RequestScreenshot(std::string path);
    bool screenshotPending() const { return !_screenshotPath.empty(); }
    // The result of the last screenshot: empty on success, else why it failed.
    const std::string& screenshotError() const { return _screenshotError; }
    int screenshotsWritten() const { return _screenshotsWritten; }
    const std::string& lastScreenshot() const { return _lastScreenshot; }

    void Render(Engine& engine) override;
    // Draws and presents now, outside the frame (a paused game's window).
    void DrawNow();

    const RenderStats& stats() const { return _stats; }
    int64_t framesDrawn() const { return _framesDrawn; }

    const std::vector<Renderer*>& renderers() const { return _renderers; }
    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<Light*>& lights() const { return _lights; }
    // The first enabled settings component, or null (defaults apply).
    RenderSettings* settings() const { return _settings.empty() ? nullptr : _settings.back(); }

    // The draws of every enabled renderer as `view` sees them.
    void Collect(const RenderView& view, std::vector<DrawItem>& out) const;
    // The frame's 2D draws, from the engine module that makes them (the UI), if any.
    void Collect2D(DrawList2D& out) const;
    // Enabled cameras in drawing order (depth, then enabling order), replacing what `out` held.
    void CamerasInOrder(std::vector<Camera*>& out) const;

private:
    friend class Renderer;
    friend class Camera;
    friend class Light;
    friend class RenderSettings;

    template <class T> static void Add(std::vector<T*>& list, T& item) { list.push_back(&item); }
    template <class T> static void Remove(std::vector<T*>& list, T& item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == &item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Draw();

    std::unique_ptr<RenderBackend> _backend;
    bool _drawEveryFrame = false;
    std::string _screenshotPath;
    std::string _screenshotError;
    int _screenshotsWritten = 0;
    std::string _lastScreenshot;
    RenderStats _stats;
    int64_t _framesDrawn = 0;
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<RenderSettings*> _settings;
};

} // namespace Platform
