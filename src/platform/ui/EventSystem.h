#pragma once
// Routes pointer input to UI handlers. The window layer (or a script, or a test) reports each
// pointer's down, move and up at a screen position in pixels (origin bottom-left, y up); each
// report is handled at once, so handlers run inside the call.
//
// A report goes to the topmost raycast target under the pointer: root canvases from the
// highest sorting order down (screen-space canvases before world-space ones), and inside a
// canvas the graphic drawn last first. A full-screen raycast target placed first under a
// canvas is therefore the area behind everything: it receives what nothing in front took.
//
// Down goes to the first down handler on the hit object or above it (or, failing that, the
// first click handler, which then takes the press). Up goes to the handler that took the
// press; a click follows when the release is over the same click handler. A move of more than
// dragThreshold pixels from the press begins a drag on the first drag handler found at the
// press; the press handler, if it is another object, then gets its up at once and no click.
#include "platform/math/Math.h"
#include "platform/ui/EventHandlers.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Platform {

class UIModule;

class EventSystem {
public:
    explicit EventSystem(UIModule& module) : _module(module) {}

    void PointerDown(const Vector2& screen, int pointerId = 0);
    void PointerMove(const Vector2& screen, int pointerId = 0);
    void PointerUp(const Vector2& screen, int pointerId = 0);
    // Down and up at one point: a tap.
    void Tap(const Vector2& screen, int pointerId = 0) {
        PointerDown(screen, pointerId);
        PointerUp(screen, pointerId);
    }

    // Every raycast target under `screen`, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screen) const;
    // The topmost, or an invalid result.
    RaycastResult Raycast(const Vector2& screen) const;

    // A ray from the camera through a screen point, so that world-space canvases can be hit;
    // without it they take no pointer events.
    void SetWorldRay(std::function<std::optional<Ray>(const Vector2& screen)> fn) {
        _worldRay = std::move(fn);
    }

    // Pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 10.0f;

    bool IsPointerDown(int pointerId = 0) const;
    // The last reported position of any pointer.
    const Vector2& lastPointerPosition() const { return _lastPosition; }
    // The record of a pointer while it is down, else null.
    const PointerEventData* PointerData(int pointerId = 0) const;

private:
    // Calls fn(hit) from the topmost target down while it returns true.
    template <class Fn> void VisitHits(const Vector2& screen, Fn&& fn) const;

    UIModule& _module;
    // Kept from tap to tap, so that a raycast allocates nothing.
    mutable std::vector<Canvas*> _canvasScratch;
    mutable std::vector<Graphic*> _graphicScratch;
    // Shared: a handler may release the pointer (or press it again) while its event runs.
    std::unordered_map<int, std::shared_ptr<PointerEventData>> _pointers;
    std::function<std::optional<Ray>(const Vector2&)> _worldRay;
    Vector2 _lastPosition{0.0f};
};

// The first object from `object` upwards with an active and enabled component implementing
// H, or null.
template <class H> SceneObject* FindEventHandler(SceneObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->sceneObject().components())
            if (ComponentCast<H>(c.get()) && c->isActiveAndEnabled()) return &t->sceneObject();
    return nullptr;
}

// Calls fn on every active and enabled H of `object`; false when there is none.
template <class H, class Fn> bool ExecuteEvent(SceneObject* object, Fn&& fn) {
    if (!object) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components())
        if (ComponentCast<H>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    for (const Ref<Component>& c : handlers)
        if (c && c->isActiveAndEnabled()) fn(*ComponentCast<H>(c.Get()));
    return !handlers.empty();
}

} // namespace Platform
