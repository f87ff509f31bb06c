/*
 * Builds tweens by handing Tweens::To a component, a getter, a setter, the end value and a
 * duration. The getter and setter are used after these functions have returned, so they capture a
 * pointer to the component, which must outlive the tween; passing the component first ties the two
 * together.
 */
#include "platform/ui/UITweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UITweens {

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To(
        group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(
        graphic, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
}

// Covers the whole colour, alpha included, so running it together with Fade on one graphic has
// both writing the alpha.
Tween ColorTo(Graphic& graphic, const Color& color, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(
        graphic, [g] { return g->color(); }, [g](const Color& c) { g->SetColor(c); }, color, duration);
}

Tween AnchoredMove(RectTransform& rect, const Vector2& end, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(
        rect, [r] { return r->anchoredPosition(); }, [r](const Vector2& p) { r->SetAnchoredPosition(p); },
        end, duration);
}

Tween SizeDelta(RectTransform& rect, const Vector2& end, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(
        rect, [r] { return r->sizeDelta(); }, [r](const Vector2& s) { r->SetSizeDelta(s); }, end, duration);
}

} // namespace Platform::UITweens
