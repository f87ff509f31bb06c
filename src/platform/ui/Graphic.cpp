/*
 * Answers whether a graphic is drawn, whether it can catch the pointer, and with what colour it
 * appears. The answers are looked up afresh on each call from the object's rectangle, its canvas
 * and the canvas groups, so nothing here needs refreshing when the hierarchy changes.
 */
#include "platform/ui/Graphic.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Graphic::DescribeContent(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::_color);
    t.Field("raycastTarget", &Graphic::_raycastTarget);
}

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

Color Graphic::EffectiveColor() const {
    Color c = _color;
    // Works on a copy: the stored alpha stays as set, so 0.5 under a group alpha of 0.5 yields
    // 0.25 every time.
    c.a *= CanvasGroup::AlphaOf(sceneObject());
    return c;
}

bool Graphic::IsDrawn() const {
    return isActiveAndEnabled() && rectTransform() && canvas();
}

bool Graphic::IsRaycastable() const {
    return _raycastTarget && IsDrawn() && CanvasGroup::BlocksRaycasts(sceneObject());
}

bool Graphic::ContainsScreenPoint(const Vector2& screen) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    const std::optional<Vector2> local = rect->ScreenToLocal(screen);
    return local && rect->rect().Contains(*local);
}

} // namespace Platform
