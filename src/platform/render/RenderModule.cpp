/*
 * Runs the frame's render step. Render decides whether this frame is drawn at all, Draw hands the
 * module to the backend, and Collect, Collect2D and CamerasInOrder give a backend what there is to
 * draw. A screenshot request is only a stored path, which the next Draw serves and then clears.
 * The backend pointer is never null, as the constructor and SetBackend both put the null backend
 * in its place.
 */
#include "platform/render/RenderModule.h"

#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <chrono>

namespace Platform {
namespace {

class NullRenderBackend final : public RenderBackend {
public:
    std::string_view name() const override { return "null"; }
    bool draws() const override { return false; }
    void Draw(RenderModule&, RenderStats& stats) override { stats = RenderStats(); }
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "nothing is drawn without a window or an offscreen context";
        return false;
    }
};

// Looks the main camera up on every call, so the ray source set below holds no pointer to a camera
// that may go away. Without a main camera there is no ray.
std::optional<Ray> MainCameraRay(const Vector2& screen) {
    if (const Camera* c = Camera::main()) return c->ScreenPointToRay(screen);
    return std::nullopt;
}

} // namespace

std::unique_ptr<RenderBackend> CreateNullRenderBackend() {
    return std::make_unique<NullRenderBackend>();
}

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend)
    : _backend(backend ? std::move(backend) : CreateNullRenderBackend()) {
    Screen::SetRaySource(&MainCameraRay);
}

RenderModule::~RenderModule() = default;

RenderModule& RenderModule::Get() {
    Engine& engine = Engine::Current();
    if (RenderModule* m = engine.GetModule<RenderModule>()) return *m;
    return engine.AddModule<RenderModule>();
}

// Unlike Get, this adds no module and copes with having no current engine, so components can use
// it while they are being disabled.
RenderModule* RenderModule::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<RenderModule>() : nullptr;
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : CreateNullRenderBackend();
}

void RenderModule::RequestScreenshot(std::string path) {
    _screenshotPath = std::move(path);
}

void RenderModule::Render(Engine&) {
    if (_drawEveryFrame || !_screenshotPath.empty()) Draw();
}

void RenderModule::DrawNow() {
    Draw();
}

void RenderModule::Draw() {
    if (!_backend->draws()) {
        if (!_screenshotPath.empty()) {
            std::string error;
            _backend->SaveScreenshot(_screenshotPath, error);
            _screenshotError = error;
            EngineLog::Error("Screenshot " + _screenshotPath + " not written: " + error);
            // Cleared after a failure too, else Render would find the request still pending and
            // try again every frame.
            _screenshotPath.clear();
        }
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    _backend->Draw(*this, _stats);
    ++_framesDrawn;
    if (!_screenshotPath.empty()) {
        std::string error;
        // Saved before Present, since swapping the buffers may leave the drawn image undefined.
        if (_backend->SaveScreenshot(_screenshotPath, error)) {
            _screenshotError.clear();
            ++_screenshotsWritten;
            _lastScreenshot = _screenshotPath;
            EngineLog::Info("Screenshot written to " + _screenshotPath);
        } else {
            _screenshotError = error.empty() ? "unknown failure" : error;
            EngineLog::Error("Screenshot " + _screenshotPath + " not written: " + _screenshotError);
        }
        _screenshotPath.clear();
    }
    // Set after the backend's Draw, which receives the whole struct and may overwrite it. The time
    // includes writing a screenshot.
    _stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    _backend->Present();
}

void RenderModule::Collect(const RenderView& view, std::vector<DrawItem>& out) const {
    // CollectDraws must not enable or disable a renderer, as that changes the list under this
    // loop. The order is not the enabling order either: Renderer::OnDisable moves the last entry
    // into the gap.
    for (Renderer* r : _renderers)
        r->CollectDraws(view, out);
}

void RenderModule::Collect2D(DrawList2D& out) const {
    if (!Engine::HasCurrent()) return;
    if (const auto* source = Engine::Current().FindModuleAs<DrawList2DSource>()) source->FillDrawList2D(out);
}

// Only a strictly smaller depth moves a camera forward, so equal depths keep their order: depths
// 0, -1, 0 become -1, 0, 0 with the two zeros as they were.
void RenderModule::CamerasInOrder(std::vector<Camera*>& out) const {
    out = _cameras;
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (a game has
    // a camera or two).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
}

} // namespace Platform
