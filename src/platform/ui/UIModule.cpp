/*
 * Keeps the enabled canvases fitted to the screen and turns them into 2D draws. Canvases enter and
 * leave through Add and Remove; each input step refits them, and BeginPointerEvents brings in the
 * screen size before OnPointerEvent passes events to the event system. For a frame, FillDrawList2D
 * orders the root canvases, flattens each into draw items and adds quads or text runs to the world
 * or screen layer. That path reuses mutable lists kept in the module, so two threads must not run
 * it at once.
 */
#include "platform/ui/UIModule.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// The event system gets a reference to a module still under construction: _screenSize and
// _canvases, declared before it, are ready, the draw lists after it are not.
UIModule::UIModule() : _events(*this) {}
UIModule::~UIModule() = default;

UIModule& UIModule::Get() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.GetModule<UIModule>()) return *m;
    return engine.AddModule<UIModule>();
}

UIModule* UIModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<UIModule>() : nullptr;
}

void UIModule::SetScreenSize(const Vector2& pixels) {
    _screenSize = pixels;
    for (Canvas* c : _canvases)
        c->FitScreen(_screenSize);
}

// A canvas added twice keeps its one entry and its place, but is fitted again. The place breaks
// ties in sorting order; a canvas removed and added again goes to the end, above its equals. The
// list holds plain pointers, so a canvas must be removed before it is destroyed.
void UIModule::Add(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
    canvas.FitScreen(_screenSize);
}

void UIModule::Remove(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void UIModule::Input(Engine&) {
    // By index: fitting never enables a canvas, but stay safe if a hook does.
    for (size_t i = 0; i < _canvases.size(); ++i)
        _canvases[i]->FitScreen(_screenSize);
}

void UIModule::BeginPointerEvents(const Vector2& screen) {
    if (_screenSize != screen) SetScreenSize(screen);
    // Wired once, at the first step, so a ray source set on the event system later is not
    // overwritten each frame.
    if (!_worldRayWired) {
        _worldRayWired = true;
        _events.SetWorldRay(&Screen::PointToRay);
    }
}

void UIModule::OnPointerEvent(const PointerEvent& e) {
    switch (e.kind) {
    case PointerEvent::Kind::Down:
        _events.PointerDown(e.position, e.pointerId);
        break;
    case PointerEvent::Kind::Move:
        _events.PointerMove(e.position, e.pointerId);
        break;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
        _events.PointerUp(e.position, e.pointerId);
        break;
    }
}

std::vector<Canvas*> UIModule::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    CollectCanvasesInDrawOrder(out);
    return out;
}

void UIModule::CollectCanvasesInDrawOrder(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->isScreenSpace()) out.push_back(c);
    // Only the screen-space tail is sorted; world-space canvases keep their order of registration.
    // The strict comparison leaves ties alone: orders 5, 0, 5, 0 become 0, 0, 5, 5 with each pair
    // in its first order.
    const size_t worldCount = out.size();
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->isScreenSpace()) out.push_back(c);
    // An insertion sort: stable without the buffer std::stable_sort allocates every frame.
    for (size_t i = worldCount + 1; i < out.size(); ++i)
        for (size_t j = i; j > worldCount && out[j]->sortingOrder() < out[j - 1]->sortingOrder(); --j)
            std::swap(out[j], out[j - 1]);
}

std::vector<Graphic*> UIModule::GraphicsOf(const Canvas& canvas) const {
    std::vector<Graphic*> out;
    CollectGraphics(canvas, out);
    return out;
}

void UIModule::CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out) const {
    canvas.sceneObject().VisitTree(false, [&](const SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->IsDrawn()) out.push_back(g);
        return true;
    });
}

void UIModule::CollectDrawItems(const Canvas& canvas, std::vector<UIDrawItem>& out) const {
    _drawGraphics.clear();
    CollectGraphics(canvas, _drawGraphics);
    for (Graphic* g : _drawGraphics) {
        const RectTransform* rect = g->rectTransform();
        UIDrawItem item;
        item.graphic = g;
        item.canvas = &canvas;
        item.rect = rect->rect();
        item.localToWorld = g->transform().localToWorldMatrix();
        item.corners = rect->GetWorldCorners();
        item.groupAlpha = CanvasGroup::AlphaOf(g->sceneObject());
        item.color = g->color();
        // Alpha 0.8 under groups whose product is 0.5 gives 0.4. Text runs bring their own
        // colours, so AddText uses groupAlpha and not this result.
        item.color.a *= item.groupAlpha;
        item.scaleFactor = canvas.scaleFactor();
        // A graphic that is neither an image nor a text leaves both pointers null, and
        // FillDrawList2D then adds nothing for it.
        if (auto* image = dynamic_cast<const Image*>(g)) {
            item.image = image;
            item.sprite = image->sprite();
        } else if (auto* text = dynamic_cast<const Text*>(g)) {
            item.text = text;
            item.layout = &text->layout();
        }
        out.push_back(item);
    }
}

namespace {

void AddImage(Layer2D& layer, const UIDrawItem& item) {
    Quad2D quad;
    quad.corners = item.corners;
    quad.color = item.color;
    if (item.sprite && !item.sprite->file().empty()) {
        quad.image = item.sprite->file().full.native();
        quad.imageName = item.sprite->name();
        quad.uvRect = item.sprite->uvRect();
    }
    layer.Add(quad);
}

void AddText(Layer2D& layer, const UIDrawItem& item) {
    const TextLayout& layout = *item.layout;
    if (layout.lines.empty() || layout.fontSize <= 0) return;
    // Screen-space text is rasterised at its size on screen (screen pixels per local unit: the
    // canvas scale and any scale of the element); world-space text at a size that stays sharp
    // close up.
    const float scale = std::max(glm::length(Vector3(item.localToWorld[0])), 1e-3f);
    const int size = layout.fontSize;
    // Size 30 at scale 1.5 on a screen-space canvas is rasterised at 45 pixels, and unitsPerPixel
    // becomes 30 / 45, which brings the glyphs back to 30 local units. In the world, size 10 gives
    // 20 pixels and size 100 is capped at 128.
    int pixelSize = item.canvas->isScreenSpace() ? static_cast<int>(std::lround(size * scale))
                                                 : std::clamp(size * 2, 16, 128);
    pixelSize = std::clamp(pixelSize, 4, 256);
    void* font = item.text->font().NativeHandle(pixelSize, layout.fontStyle);
    if (!font) return;
    // One run object serves the whole text, so the loop must set the colour afresh for each run,
    // or the group's alpha would be multiplied in again and again.
    TextRun2D run;
    run.font = font;
    run.pixelSize = pixelSize;
    run.bold = layout.fontStyle == FontStyle::Bold;
    run.unitsPerPixel = static_cast<float>(size) / static_cast<float>(pixelSize);
    run.localToLayer = item.localToWorld;
    for (const TextLine& line : layout.lines)
        for (const TextRun& r : line.runs) {
            if (r.text.empty()) continue;
            run.text = r.text;
            run.topLeft = Vector2(line.topLeft.x + r.x, line.topLeft.y);
            run.color = r.color;
            run.color.a *= item.groupAlpha;
            layer.Add(run);
        }
}

} // namespace

void UIModule::FillDrawList2D(DrawList2D& out) const {
    CollectCanvasesInDrawOrder(_drawCanvases);
    for (const Canvas* canvas : _drawCanvases) {
        Layer2D& layer = canvas->isScreenSpace() ? out.screen : out.world;
        // Cleared here because CollectDrawItems appends; without it each canvas would draw the
        // earlier ones' items again.
        _drawItems.clear();
        CollectDrawItems(*canvas, _drawItems);
        for (const UIDrawItem& item : _drawItems) {
            if (item.image)
                AddImage(layer, item);
            else if (item.text && item.layout)
                AddText(layer, item);
        }
    }
}

} // namespace Platform
