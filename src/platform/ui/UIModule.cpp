#include "platform/ui/UIModule.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Platform {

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

std::vector<Canvas*> UIModule::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->isScreenSpace()) out.push_back(c);
    const size_t worldCount = out.size();
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->isScreenSpace()) out.push_back(c);
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(worldCount), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

std::vector<Graphic*> UIModule::GraphicsOf(const Canvas& canvas) const {
    std::vector<Graphic*> out;
    canvas.sceneObject().VisitTree(false, [&](const SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsDrawn()) out.push_back(g);
        return true;
    });
    return out;
}

void UIModule::CollectDrawItems(const Canvas& canvas, std::vector<UIDrawItem>& out) const {
    for (Graphic* g : GraphicsOf(canvas)) {
        const RectTransform* rect = g->rectTransform();
        UIDrawItem item;
        item.graphic = g;
        item.canvas = &canvas;
        item.rect = rect->rect();
        item.localToWorld = g->transform().localToWorldMatrix();
        item.corners = rect->GetWorldCorners();
        item.groupAlpha = CanvasGroup::AlphaOf(g->sceneObject());
        item.color = g->color();
        item.color.a *= item.groupAlpha;
        item.scaleFactor = canvas.scaleFactor();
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

} // namespace Platform
