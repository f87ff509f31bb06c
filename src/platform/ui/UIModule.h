#pragma once
// The engine's UI facility: the screen size, the enabled canvases, the event system, and the
// 2D draws of every canvas, which the renderer asks for each frame (FillDrawList2D).
//
// Reading the canvases directly (tests, tools): take CanvasesInDrawOrder() (world-space
// canvases belong to the 3D pass, screen-space ones are overlays drawn back to front), and for
// each CollectDrawItems(): graphics in drawing order, each with its rectangle, the matrix from
// the rectangle's space to the world (screen pixels for screen-space canvases), its four
// corners there, its colour with the inherited alpha, and its sprite or its laid-out text.
#include "platform/engine/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Input.h"

#include <array>
#include <vector>

namespace Platform {

class Canvas;
class Graphic;
class Image;
class Text;
class Sprite;
struct TextLayout;

struct UIDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    // Exactly one of these is set.
    const Image* image = nullptr;
    const Text* text = nullptr;
    // The element's rectangle in its local space, and that space's matrix to the world.
    Rect rect;
    Matrix4x4 localToWorld{1.0f};
    // Bottom-left, top-left, top-right, bottom-right, in the world (screen pixels for a
    // screen-space canvas).
    std::array<Vector3, 4> corners{};
    // The graphic's colour; its alpha multiplied by the canvas groups above.
    Color color{1.0f};
    // The canvas groups' product alone (multiply a text run's colour by it).
    float groupAlpha = 1.0f;
    // Images: null for a plain colour.
    const Sprite* sprite = nullptr;
    // Texts: lines in the rectangle's local space; run colours before groupAlpha.
    const TextLayout* layout = nullptr;
    // Screen pixels per canvas unit, for rasterising text sharply.
    float scaleFactor = 1.0f;
};

class UIModule : public EngineModule, public DrawList2DSource, public PointerEventSink {
public:
    UIModule();
    ~UIModule() override;
    UIModule(const UIModule&) = delete;
    UIModule& operator=(const UIModule&) = delete;

    // The current engine's module, created on first use.
    static UIModule& Get();
    // The current engine's module, or null.
    static UIModule* Current();

    // Pixels. 1080 × 1920 until the window layer reports its size.
    const Vector2& screenSize() const { return _screenSize; }
    void SetScreenSize(const Vector2& pixels);

    EventSystem& events() { return _events; }
    const EventSystem& events() const { return _events; }

    // Enabled root canvases in drawing order: world-space ones first, then screen-space
    // ones by sorting order (ties in enabling order); pointer events go the other way.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // Appends the drawn graphics of `canvas` in drawing order (hierarchy order: parents first).
    void CollectDrawItems(const Canvas& canvas, std::vector<UIDrawItem>& out) const;
    // The drawn graphics of `canvas`, in drawing order.
    std::vector<Graphic*> GraphicsOf(const Canvas& canvas) const;
    // World-space canvases into the world layer, screen-space ones into the screen layer.
    void FillDrawList2D(DrawList2D& out) const override;

    // Re-fits screen-space canvases whose scaler or the screen changed.
    void Input(Engine& engine) override;
    // From the input module: the screen's size, and each event for the event system.
    void BeginPointerEvents(const Vector2& screen) override;
    void OnPointerEvent(const PointerEvent& event) override;

private:
    friend class Canvas;
    friend class EventSystem;
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void CollectCanvasesInDrawOrder(std::vector<Canvas*>& out) const;
    void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out) const;

    Vector2 _screenSize{1080.0f, 1920.0f};
    std::vector<Canvas*> _canvases;
    EventSystem _events;
    bool _worldRayWired = false;
    // Kept from frame to frame, so drawing a steady frame allocates nothing.
    mutable std::vector<Canvas*> _drawCanvases;
    mutable std::vector<Graphic*> _drawGraphics;
    mutable std::vector<UIDrawItem> _drawItems;
};

} // namespace Platform
