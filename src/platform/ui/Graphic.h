#pragma once
// Base of what a canvas draws (images and texts): a colour and whether it catches pointers.
// A graphic draws and catches only while it is enabled, its object is active in the
// hierarchy, and it sits below a canvas and on a layout rectangle.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
    BOWMAN_CONTENT(Graphic);

public:
    Graphic() = default;
    ~Graphic() override = 0;

    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;
    // The colour with its alpha multiplied by the canvas groups above.
    Color EffectiveColor() const;

    // Active, enabled, on a rectangle below a canvas.
    bool IsDrawn() const;
    // Drawn, a raycast target, and no canvas group above lets pointers through.
    bool IsRaycastable() const;
    // Whether `screen` (pixels) falls inside the rectangle of a screen-space graphic.
    bool ContainsScreenPoint(const Vector2& screen) const;

protected:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
};

} // namespace Platform
