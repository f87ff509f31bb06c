#pragma once
// Sizes and placements of layout rectangles. W and H are a rectangle's width and height, P its
// pivot.
#include "platform/ui/RectTransform.h"

namespace Norvane::Systems::Utility {

float GetWidth(const Platform::RectTransform& r);
float GetHeight(const Platform::RectTransform& r);
Platform::Vector2 GetSize(const Platform::RectTransform& r);
// Grows or shrinks about the pivot.
void SetSize(Platform::RectTransform& r, Platform::Vector2 size);
void SetWidth(Platform::RectTransform& r, float width);
void SetHeight(Platform::RectTransform& r, float height);
// Pivot, minimum anchor and maximum anchor all set to v.
void SetPivotAndAnchors(Platform::RectTransform& r, Platform::Vector2 v);
// Moves the anchors onto the rectangle's corners, keeping its place and size. std::invalid_argument
// naming "transform" for a missing rectangle; nothing without a parent rectangle (or one of no
// width or height, where no anchor can say where the corners are).
void AnchorToCorners(Platform::RectTransform* r);
// Both anchors to (ax, ay): ax is 0.5 when |x| / Wp + x >= 0, else 0, with x the anchored
// position and Wp the parent's width; ay likewise with y and the parent's height. Nothing
// without a parent rectangle.
void AnchorInPivot(Platform::RectTransform& r);
// Places a corner of the rectangle at p (in the parent's space), z unchanged.
void SetBottomLeftPosition(Platform::RectTransform& r, Platform::Vector2 p);
void SetTopLeftPosition(Platform::RectTransform& r, Platform::Vector2 p);
void SetBottomRightPosition(Platform::RectTransform& r, Platform::Vector2 p);
void SetRightTopPosition(Platform::RectTransform& r, Platform::Vector2 p);

} // namespace Norvane::Systems::Utility
