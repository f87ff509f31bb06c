#pragma once
// What the event system hands to components: the pointer's record and the handler interfaces.
// A component receives an event by implementing the interface; the event goes to the first
// active and enabled implementer on the hit object or above it.
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>

namespace Platform {

class Graphic;
class Canvas;

struct RaycastResult {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    // Pixels, origin bottom-left, y up.
    Vector2 screenPosition{0.0f};
    // The hit in world space (screen pixels for a screen-space canvas).
    Vector3 worldPosition{0.0f};
    bool isValid() const { return static_cast<bool>(object); }
};

struct PointerEventData {
    int pointerId = 0;
    // Pixels, origin bottom-left, y up.
    Vector2 position{0.0f};
    // Since the previous event of this pointer.
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // Seconds of real time when the pointer went down.
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer, the one that took the press, and the one being dragged.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;

    // A handler marks an event used for its own bookkeeping; routing does not read it.
    bool used = false;
    void Use() { used = true; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and release on the same handler, with no drag by another handler in between.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace Platform
