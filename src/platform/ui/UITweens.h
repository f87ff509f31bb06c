#pragma once
// Tweens of UI values, on top of Tweens::To. Each is killed silently when its component's
// scene object is destroyed.
#include "platform/tween/Tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class RectTransform;

namespace UITweens {

Tween Fade(CanvasGroup& group, float alpha, float duration);
// The graphic's colour alpha.
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, const Color& color, float duration);
Tween AnchoredMove(RectTransform& rect, const Vector2& end, float duration);
Tween SizeDelta(RectTransform& rect, const Vector2& end, float duration);

} // namespace UITweens

} // namespace Platform
