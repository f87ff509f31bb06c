/*
 * Resizes, re-anchors and places layout rectangles through their offsets, anchors and local
 * position. The width and height setters go through SetSize, which spreads a change of size over
 * the two offsets. The four corner setters turn the wanted corner into the point where the pivot
 * must land and leave the move to PlacePivot.
 */
#include "utility/RectTransformExtensions.h"

#include "platform/scene/Transform.h"

#include <cmath>
#include <stdexcept>

namespace Norvane::Systems::Utility {

using Platform::RectTransform;
using Platform::Vector2;
using Platform::Vector3;

float GetWidth(const RectTransform& r) {
    return r.rect().width;
}

float GetHeight(const RectTransform& r) {
    return r.rect().height;
}

Vector2 GetSize(const RectTransform& r) {
    return r.rect().size();
}

void SetSize(RectTransform& r, Vector2 size) {
    // The growth is shared out by the pivot, so the pivot stays put. Growing from 100 to 200 wide
    // with pivot.x 0.25 moves the left offset by -25 and the right one by +75.
    const Vector2 d = size - GetSize(r);
    const Vector2 pivot = r.pivot();
    const Vector2 offsetMin = r.offsetMin() - d * pivot;
    const Vector2 offsetMax = r.offsetMax() + d * (Vector2(1.0f) - pivot);
    r.SetOffsetMin(offsetMin);
    r.SetOffsetMax(offsetMax);
}

void SetWidth(RectTransform& r, float width) {
    // Passing the present height makes the vertical difference zero, so only the horizontal
    // offsets change.
    SetSize(r, {width, GetHeight(r)});
}

void SetHeight(RectTransform& r, float height) {
    SetSize(r, {GetWidth(r), height});
}

void SetPivotAndAnchors(RectTransform& r, Vector2 v) {
    r.SetPivot(v);
    r.SetAnchorMin(v);
    r.SetAnchorMax(v);
}

void AnchorToCorners(RectTransform* r) {
    if (r == nullptr) throw std::invalid_argument("AnchorToCorners: transform is missing");
    const RectTransform* parent = r->parentRect();
    if (parent == nullptr) return;
    const Vector2 s = parent->rect().size();
    // The offsets are divided by this size below, so a flat parent has to be left out.
    if (s.x == 0.0f || s.y == 0.0f) return;
    // An offset becomes a fraction of the parent: anchor 0.5 with offset -50 in a parent 200 wide
    // gives 0.25. Both results are worked out before the first setter runs, and the offsets can
    // then be zero because the anchors hold the corners.
    const Vector2 anchorMin = r->anchorMin() + r->offsetMin() / s;
    const Vector2 anchorMax = r->anchorMax() + r->offsetMax() / s;
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetOffsetMin(Vector2(0.0f));
    r->SetOffsetMax(Vector2(0.0f));
}

void AnchorInPivot(RectTransform& r) {
    const RectTransform* parent = r.parentRect();
    if (parent == nullptr) return;
    const Vector2 p = r.anchoredPosition();
    const Vector2 s = parent->rect().size();
    const Vector2 anchor{std::fabs(p.x) / s.x + p.x >= 0.0f ? 0.5f : 0.0f,
                         std::fabs(p.y) / s.y + p.y >= 0.0f ? 0.5f : 0.0f};
    r.SetAnchorMin(anchor);
    r.SetAnchorMax(anchor);
}

namespace {

void PlacePivot(RectTransform& r, Vector2 pivotAt) {
    const Vector3 local = r.transform().localPosition();
    r.transform().SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
}

} // namespace

void SetBottomLeftPosition(RectTransform& r, Vector2 p) {
    const Vector2 size = GetSize(r), pivot = r.pivot();
    PlacePivot(r, {p.x + pivot.x * size.x, p.y + pivot.y * size.y});
}

void SetTopLeftPosition(RectTransform& r, Vector2 p) {
    const Vector2 size = GetSize(r), pivot = r.pivot();
    // The top edge lies (1 - pivot.y) of the height above the pivot. For a 100 by 40 rectangle
    // with a centred pivot, a top left corner at (0, 0) puts the pivot at (50, -20).
    PlacePivot(r, {p.x + pivot.x * size.x, p.y - (1.0f - pivot.y) * size.y});
}

void SetBottomRightPosition(RectTransform& r, Vector2 p) {
    const Vector2 size = GetSize(r), pivot = r.pivot();
    PlacePivot(r, {p.x - (1.0f - pivot.x) * size.x, p.y + pivot.y * size.y});
}

void SetRightTopPosition(RectTransform& r, Vector2 p) {
    const Vector2 size = GetSize(r), pivot = r.pivot();
    PlacePivot(r, {p.x - (1.0f - pivot.x) * size.x, p.y - (1.0f - pivot.y) * size.y});
}

} // namespace Norvane::Systems::Utility
