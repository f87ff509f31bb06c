/*
 * Fits root screen-space canvases to the window and registers canvases with the UI module while
 * they are enabled. A fit takes the scale from the scaler on the same object, if there is one, and
 * then writes scale, rotation, anchors, size and position so that one world unit is one pixel.
 * Nested and world-space canvases keep a scale factor of 1 and their transforms are left alone.
 */
#include "platform/ui/Canvas.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// The pointer parameter is not read; its type alone picks the overload. The table is static, so
// the returned reference stays good after the call.
const std::vector<std::pair<std::string_view, RenderMode>>& BowmanEnumNames(RenderMode*) {
    static const std::vector<std::pair<std::string_view, RenderMode>> names = {
        {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
        {"WorldSpace", RenderMode::WorldSpace},
    };
    return names;
}

const std::vector<std::pair<std::string_view, ScaleMode>>& BowmanEnumNames(ScaleMode*) {
    static const std::vector<std::pair<std::string_view, ScaleMode>> names = {
        {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
    };
    return names;
}

void Canvas::DescribeContent(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::_renderMode);
    t.Field("sortingOrder", &Canvas::_sortingOrder);
}

void CanvasScaler::DescribeContent(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFor(const Vector2& screen) const {
    // Sizes of zero or less would break the division or the logarithm below. The fallback is above
    // zero in every case, which matters because the fit divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Blended in log space so that a screen twice as wide and half as high scales by 1 at 0.5.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a reference of 1080x1920 and a screen of 2160x1920, w is 1 and h is 0: a match of 0
    // gives 2, 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(w + (h - w) * match);
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    // The scale factor depends on the mode, so an enabled canvas is fitted again at once; a
    // disabled one waits until it is enabled.
    if (isActiveAndEnabled()) FitScreen(UIModule::Get().screenSize());
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform().parent();
    // The search starts at the parent so that this canvas does not find itself.
    return !parent || !parent->sceneObject().GetComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk goes on after a match, so the outermost canvas wins; with none above, the result is
    // this one.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>()) root = c;
    return *root;
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::FitScreen(const Vector2& screen) {
    if (!isScreenSpace() || !isRootCanvas()) {
        _scaleFactor = 1.0f;
        return;
    }
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler ? scaler->ScaleFor(screen) : 1.0f;
    RectTransform* rect = rectTransform();
    if (!rect) rect = &sceneObject().AddComponent<RectTransform>();
    // A 2160x3840 screen at a scale of 2 gives a rectangle of 1080x1920 units. The position is the
    // pivot's pixel: (1080, 1920) for a centred pivot, (0, 0) for one at the bottom left.
    const Vector2 size = screen / _scaleFactor;
    const Vector3 position{screen.x * rect->pivot().x, screen.y * rect->pivot().y, 0.0f};
    if (rect->sizeDelta() == size && rect->anchorMin() == rect->anchorMax() &&
        transform().localScale() == Vector3(_scaleFactor, _scaleFactor, 1.0f) &&
        transform().position() == position)
        return;
    // World units become screen pixels: the canvas's centre at the screen's, scaled.
    transform().SetLocalScale({_scaleFactor, _scaleFactor, 1.0f});
    transform().SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // Anchors that already meet stay where they are; only split ones are moved to the centre.
    if (rect->anchorMin() != rect->anchorMax()) {
        rect->SetAnchorMin(Vector2(0.5f));
        rect->SetAnchorMax(Vector2(0.5f));
    }
    rect->SetSizeDelta(size);
    transform().SetPosition(position);
}

void Canvas::OnEnable() {
    UIModule::Get().Add(*this);
}

void Canvas::OnDisable() {
    // Unlike enabling, disabling may happen when there is no module, and then there is nothing to
    // leave.
    if (UIModule* module = UIModule::Current()) module->Remove(*this);
}

} // namespace Platform
