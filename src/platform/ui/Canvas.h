#pragma once
// The root of a UI tree. A screen-space canvas fills the window: the UI module places it so
// that its world units are screen pixels (origin bottom-left, y up) and sizes its rectangle to
// the screen divided by its scale factor. A world-space canvas is an ordinary object in the 3D
// scene whose rectangle content sizes.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

class RectTransform;

enum class RenderMode : int32_t {
    ScreenSpaceOverlay = 0,
    // Drawn like an overlay; there is no camera plane for UI.
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};
const std::vector<std::pair<std::string_view, RenderMode>>& BowmanEnumNames(RenderMode*);

class Canvas : public Component {
    BOWMAN_CONTENT(Canvas);

public:
    Canvas() = default;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    bool isScreenSpace() const { return _renderMode != RenderMode::WorldSpace; }
    // Among root canvases, higher orders are drawn later and take pointer events first.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const { return _scaleFactor; }
    // A canvas inside another belongs to the outer one's tree.
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    RectTransform* rectTransform() const;

    // Places and sizes a screen-space canvas for a screen of `screenPixels`; nothing for a
    // world-space one. The UI module calls it when a canvas is enabled and when the screen
    // size changes.
    void FitScreen(const Vector2& screenPixels);

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t _sortingOrder = 0;
    float _scaleFactor = 1.0f;
};

enum class ScaleMode : int32_t {
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
};
const std::vector<std::pair<std::string_view, ScaleMode>>& BowmanEnumNames(ScaleMode*);

// Scales a screen-space canvas on its object so that a layout made for the reference
// resolution fits the screen.
class CanvasScaler : public Component {
    BOWMAN_CONTENT(CanvasScaler);

public:
    CanvasScaler() = default;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height; between, a logarithmic blend of the two.
    float matchWidthOrHeight = 0.0f;
    // For ConstantPixelSize.
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit on a screen of `screenPixels`.
    float ScaleFor(const Vector2& screenPixels) const;
};

} // namespace Platform
