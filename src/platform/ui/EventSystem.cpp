/*
 * Finds the graphics under a screen point and turns pointer downs, moves and ups into handler
 * calls. A down creates a record for its pointer id and picks the objects that take the press and
 * the drag; moves update that record and may start the drag; the up removes it and sends up, click
 * and end of drag, in that order. Moves and ups for an id without a record only note the last
 * position. Handlers run in the middle of these steps and may change the scene or the pointers, so
 * references are checked again between calls.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"

#include <algorithm>

namespace Platform {

namespace {
float Now() {
    return Engine::HasCurrent() ? Time::unscaledTime() : 0.0f;
}

RaycastResult MakeHit(Graphic& g, Canvas& canvas, const Vector2& screen, const Vector2& local) {
    RaycastResult r;
    r.object = Ref<SceneObject>(&g.sceneObject());
    r.graphic = Ref<Graphic>(&g);
    r.canvas = Ref<Canvas>(&canvas);
    r.screenPosition = screen;
    // The 1 in the last place makes the matrix apply its translation as well as its rotation and
    // scale.
    r.worldPosition = Vector3(g.transform().localToWorldMatrix() * Vector4(local, 0.0f, 1.0f));
    return r;
}
} // namespace

template <class Fn> void EventSystem::VisitHits(const Vector2& screen, Fn&& fn) const {
    // The lists are members reused between calls, so fn must not start another raycast: that would
    // refill the lists being walked.
    std::vector<Canvas*>& canvases = _canvasScratch;
    _module.CollectCanvasesInDrawOrder(canvases);
    std::optional<Ray> ray;
    bool rayAsked = false;
    // Walked backwards, since what is drawn last lies on top and has to be hit first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (!canvas.isScreenSpace()) {
            // The ray is asked for at most once per visit, and only when a world-space canvas is
            // reached. Without one, such canvases are skipped.
            if (!rayAsked) {
                rayAsked = true;
                if (_worldRay) ray = _worldRay(screen);
            }
            if (!ray) continue;
        }
        std::vector<Graphic*>& graphics = _graphicScratch;
        graphics.clear();
        _module.CollectGraphics(canvas, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->IsRaycastable()) continue;
            const RectTransform* rect = (*g)->rectTransform();
            std::optional<Vector2> local;
            if (canvas.isScreenSpace()) {
                local = rect->ScreenToLocal(screen);
            } else {
                float distance = 0.0f;
                local = rect->RayToLocal(ray->origin, ray->direction, &distance);
                // A negative distance puts the hit behind the ray's origin.
                if (local && distance < 0.0f) local.reset();
            }
            if (local && rect->rect().Contains(*local) && !fn(MakeHit(**g, canvas, screen, *local))) return;
        }
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screen) const {
    std::vector<RaycastResult> hits;
    VisitHits(screen, [&](RaycastResult hit) {
        hits.push_back(std::move(hit));
        return true;
    });
    return hits;
}

RaycastResult EventSystem::Raycast(const Vector2& screen) const {
    RaycastResult first;
    VisitHits(screen, [&](RaycastResult hit) {
        first = std::move(hit);
        // Visits go from the top down, so stopping after the first leaves the topmost hit.
        return false;
    });
    return first;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return _pointers.contains(pointerId);
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.get();
}

void EventSystem::PointerDown(const Vector2& screen, int pointerId) {
    _lastPosition = screen;
    // A second down for an id still held first ends the earlier press with a full up, so its
    // handlers are not left waiting.
    if (_pointers.contains(pointerId)) PointerUp(screen, pointerId);

    auto data = std::make_shared<PointerEventData>();
    PointerEventData& d = *data;
    d.pointerId = pointerId;
    d.position = d.pressPosition = screen;
    d.clickTime = Now();
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = d.pointerPressRaycast = Raycast(screen);
    d.pointerEnter = d.pointerCurrentRaycast.object;
    _pointers[pointerId] = data;

    SceneObject* hit = d.pointerCurrentRaycast.object.Get();
    SceneObject* press = FindEventHandler<IPointerDownHandler>(hit);
    // Looked up before the down runs: a handler may change what is under the pointer.
    SceneObject* drag = FindEventHandler<IDragHandler>(hit);
    // An object that handles only clicks is still recorded as the press, as the up compares it
    // with the click handler found at release.
    if (!press) press = FindEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = Ref<SceneObject>(press);
    d.pointerDrag = Ref<SceneObject>(drag);
    ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::PointerMove(const Vector2& screen, int pointerId) {
    _lastPosition = screen;
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    // This copy keeps the record alive if a handler lifts the pointer, which erases the map's
    // entry during the call.
    const std::shared_ptr<PointerEventData> data = it->second;
    PointerEventData& d = *data;
    // Taken before the position is overwritten: from (10, 10) to (14, 10) gives (4, 0).
    d.delta = screen - d.position;
    d.position = screen;
    d.pointerCurrentRaycast = Raycast(screen);
    d.pointerEnter = d.pointerCurrentRaycast.object;

    // Measured from the press and not from the last move, so slow drags count too: with a
    // threshold of 10, three moves of 4 in one direction start the drag on the third.
    if (d.pointerDrag && !d.dragging && glm::length(screen - d.pressPosition) >= dragThreshold) {
        d.dragging = true;
        ExecuteEvent<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // When another object takes the drag, the pressed one gets its up now and loses the click.
        // If one object has both roles, the press stays and a click can still follow.
        if (d.pointerPress != d.pointerDrag) {
            SceneObject* press = d.pointerPress.Get();
            d.eligibleForClick = false;
            d.pointerPress.Reset();
            ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        }
    }
    // Tested again because the begin handler may have changed it. The move that starts a drag also
    // delivers its first drag event.
    if (d.dragging && d.pointerDrag)
        ExecuteEvent<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(const Vector2& screen, int pointerId) {
    _lastPosition = screen;
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    const std::shared_ptr<PointerEventData> data = it->second;
    // Removed before any handler runs, so the pointer already counts as up in them, and a new down
    // for the same id gets its own record.
    _pointers.erase(it);
    PointerEventData& d = *data;
    d.delta = screen - d.position;
    d.position = screen;
    d.pointerCurrentRaycast = Raycast(screen);
    d.pointerEnter = d.pointerCurrentRaycast.object;

    SceneObject* press = d.pointerPress.Get();
    // Found before the up handler runs, so changes made there do not alter which object was under
    // the release.
    SceneObject* clickHandler = FindEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.object.Get());
    ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The reference is read again because the up handler may have cleared it or destroyed the
    // object. A release over a different click handler gives no click.
    if (press && d.pointerPress && press == clickHandler && d.eligibleForClick) {
        d.clickCount = 1;
        ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && d.pointerDrag)
        ExecuteEvent<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
}

} // namespace Platform
