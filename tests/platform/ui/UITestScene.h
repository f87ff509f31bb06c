/*
 * Gives a test one call per canvas or rectangle, so a layout reads as a few lines of anchors and
 * sizes. ScreenCanvas makes a root, whose transform can then be the parent handed to Element or
 * Stretch. The scene owns what is made, and the returned references last only as long as its
 * objects.
 */
#pragma once
// Builds small canvases for the UI tests.
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"

namespace UITest {

inline Platform::RectTransform& Element(Platform::Scene& scene, const std::string& name,
                                        Platform::Transform* parent, Platform::Vector2 anchorMin,
                                        Platform::Vector2 anchorMax, Platform::Vector2 sizeDelta,
                                        Platform::Vector2 anchored = {0, 0},
                                        Platform::Vector2 pivot = {0.5f, 0.5f}) {
    auto& o = scene.CreateObject(name, parent);
    auto& r = o.AddComponent<Platform::RectTransform>();
    r.SetAnchorMin(anchorMin);
    r.SetAnchorMax(anchorMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(sizeDelta);
    r.SetAnchoredPosition(anchored);
    return r;
}

// A screen-space canvas scaled to the 1080 × 1920 reference.
inline Platform::Canvas& ScreenCanvas(Platform::Scene& scene, const std::string& name = "Canvas",
                                      int order = 0) {
    auto& o = scene.CreateHeld(name);
    o.AddComponent<Platform::RectTransform>();
    auto& scaler = o.AddComponent<Platform::CanvasScaler>();
    scaler.referenceResolution = {1080.0f, 1920.0f};
    auto& canvas = o.AddComponent<Platform::Canvas>();
    canvas.SetSortingOrder(order);
    // The scaler's reference size and the sorting order are set while the object is still held,
    // before this lets it go.
    scene.Release(o);
    return canvas;
}

inline Platform::RectTransform& Stretch(Platform::Scene& scene, const std::string& name,
                                        Platform::Transform* parent) {
    // Anchors on opposite corners with a zero sizeDelta leave no margin, so the rectangle takes
    // its parent's size.
    return Element(scene, name, parent, {0, 0}, {1, 1}, {0, 0});
}

} // namespace UITest
