#pragma once
// The layout rectangle of a UI element: anchors in the parent's rectangle, a pivot, and a size
// relative to the anchors. The position lives in the transform: localPosition is where the
// pivot sits in the parent's space (whose origin is the parent's pivot), so tweens that move a
// transform move its rectangle. Units are the canvas's (reference pixels on a scaled canvas).
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Platform {

// A position content gives, applied once when its element wakes.
struct PendingPosition {
    std::optional<Vector2> value;
    friend bool operator==(const PendingPosition&, const PendingPosition&) = default;
};
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
    BOWMAN_CONTENT(RectTransform);

public:
    RectTransform() = default;

    const Vector2& anchorMin() const { return _anchorMin; }
    const Vector2& anchorMax() const { return _anchorMax; }
    const Vector2& pivot() const { return _pivot; }
    // The size less the part the anchors give (equal to the size when both anchors meet).
    const Vector2& sizeDelta() const { return _sizeDelta; }
    // Children keep their anchored positions when this rectangle changes.
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    // Keeps the anchored position: the rectangle moves around the new pivot.
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);

    // The pivot's position relative to the anchors' reference point (the anchors interpolated
    // by the pivot), read from and written to the transform's localPosition.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // Edge offsets from the anchors: bottom-left and top-right.
    Vector2 offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
    Vector2 offsetMax() const { return anchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot); }
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);

    // In this object's local space: the pivot is the origin.
    Rect rect() const;
    Vector2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }

    // The parent's layout rectangle, or null for a root of the UI (a canvas).
    RectTransform* parentRect() const;
    // The parent's rectangle in the parent's local space; a zero rectangle without a parent.
    Rect ParentRectLocal() const;

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Where a world-space ray meets this rectangle's plane, in its local space, with the
    // distance along the ray (negative behind its origin); nothing when the plane is edge-on
    // or the rectangle is scaled to nothing.
    std::optional<Vector2> RayToLocal(const Vector3& origin, const Vector3& direction,
                                      float* distance = nullptr) const;
    // A screen pixel on a screen-space canvas, looked at along +z.
    std::optional<Vector2> ScreenToLocal(const Vector2& screen) const {
        return RayToLocal(Vector3(screen, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    }

    // Content may set the position as "anchoredPosition"; it is applied when the element wakes,
    // against its parent's rectangle then.
    void Awake() override;

    // Goes up whenever a rectangle anywhere changes its anchors, size or pivot, or is made or
    // gone: every size holds while this and the scene's parentChanges() stay.
    static uint64_t LayoutEpoch() { return Epoch(); }

private:
    // Sizes and parent rectangles are cached: a HUD is laid out every frame and rarely changes.
    // A cache holds while no rectangle anywhere has changed its anchors, size or pivot, none
    // has been made or destroyed and no object of the scene has changed its parent.
    struct Cache {
        uint64_t epoch = 0;
        uint64_t parentChanges = 0;
        RectTransform* parentRect = nullptr;
        Vector2 size{0.0f};

        // A rectangle made, copied or gone may be some other's parent rectangle.
        Cache() { Changed(); }
        Cache(const Cache&) : Cache() {}
        Cache& operator=(const Cache&) = delete;
        ~Cache() { Changed(); }
    };
    static uint64_t& Epoch();
    static void Changed() { ++Epoch(); }
    bool Fresh() const;
    const Cache& Refreshed() const;

    // Runs `change` on this rectangle and puts every dependent descendant back at its anchored
    // position afterwards.
    template <class F> void Relayout(F&& change);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100.0f};
    PendingPosition _anchoredPosition; // from content, until Awake applies it
    mutable Cache _cache;
};

} // namespace Platform
