/*
 * Computes positions for a line of child rectangles and writes them to their transforms. Apply
 * compares the current inputs with the snapshot of the last layout; on a difference Place refills
 * the list of positions and Remember takes a new snapshot. Both paths then end in the same loop,
 * which writes the stored positions. The raw pointers in that list are used only after the
 * comparison has passed or the list has been rebuilt.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace Platform {

void LayoutGroup::DescribeContent(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalLayoutGroup::DescribeContent(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Base<LayoutGroup>();
}

void VerticalLayoutGroup::DescribeContent(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Base<LayoutGroup>();
}

LayoutGroup::~LayoutGroup() = default;

bool LayoutGroup::Unchanged() const {
    if (!_laid || _epoch != RectTransform::LayoutEpoch() ||
        _parentChanges != sceneObject().scene().parentChanges() || _padding != padding ||
        _spacing != spacing || _alignment != childAlignment)
        return false;
    // Sizes and the set of rectangles are in the epoch; order and activity are not.
    const std::vector<Transform*>& children = transform().children();
    // Equal sizes are checked first, so the index below stays inside _seen. The loop then catches
    // a reordering or a child switched on or off.
    if (children.size() != _seen.size()) return false;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] != _seen[i].first || children[i]->sceneObject().activeSelf() != _seen[i].second)
            return false;
    return true;
}

void LayoutGroup::Remember() {
    _seen.clear();
    for (const Transform* child : transform().children())
        _seen.emplace_back(child, child->sceneObject().activeSelf());
    _epoch = RectTransform::LayoutEpoch();
    _parentChanges = sceneObject().scene().parentChanges();
    _padding = padding;
    _spacing = spacing;
    _alignment = childAlignment;
    _laid = true;
}

void LayoutGroup::Apply() {
    if (!Unchanged()) {
        // Cleared before the work, so a group without a rectangle of its own leaves here with
        // nothing placed and tries again on the next call.
        _laid = false;
        _placed.clear();
        const RectTransform* own = GetComponent<RectTransform>();
        if (!own) return;
        Place(*own);
        Remember();
    }
    for (auto& [r, at] : _placed) {
        const Vector3& p = r->transform().localPosition();
        // Writes only on a difference, and keeps the child's own z.
        if (p.x != at.x || p.y != at.y) r->transform().SetLocalPosition({at.x, at.y, p.z});
    }
}

void LayoutGroup::Place(const RectTransform& own) {
    std::vector<std::pair<RectTransform*, Vector2>>& children = _placed;
    for (Transform* child : transform().children())
        if (child->sceneObject().activeSelf())
            if (auto* r = child->sceneObject().GetComponent<RectTransform>())
                children.emplace_back(r, Vector2(0.0f));
    // Also guards the size() - 1 below, which would wrap around for an empty list.
    if (children.empty()) return;

    const Rect area = own.rect();
    const float left = area.x + padding.x;
    const float right = area.x + area.width - padding.y;
    const float top = area.y + area.height - padding.z;
    const float bottom = area.y + padding.w;
    // The alignment counts row by row, three to a row: value 5 gives row 1 and column 2, middle
    // right.
    const int row = static_cast<int>(childAlignment) / 3;    // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(childAlignment) % 3; // 0 left, 1 centre, 2 right

    // The length of the line along the axis.
    float length = spacing * static_cast<float>(children.size() - 1);
    for (const auto& [r, at] : children)
        length += _horizontal ? r->width() : r->height();

    float cursor;
    // The cursor is the left edge of the next child in a row, or the top edge in a column. With
    // left 10, right 290, widths 50 and 100 and spacing 10, the length is 160 and a centred row
    // starts at (300 - 160) / 2 = 70.
    if (_horizontal)
        cursor = column == 0 ? left : column == 1 ? (left + right - length) * 0.5f : right - length;
    else
        cursor = row == 0 ? top : row == 1 ? (top + bottom + length) * 0.5f : bottom + length;

    for (auto& [r, at] : children) {
        const Vector2 size = r->size();
        const Vector2 pivot = r->pivot();
        if (_horizontal) {
            // A local position is where the pivot lies, not the corner: in the row above, centre
            // pivots put the children at 70 + 25 = 95 and 130 + 50 = 180.
            at.x = cursor + pivot.x * size.x;
            const float y = row == 0 ? top - size.y : row == 1 ? (top + bottom - size.y) * 0.5f : bottom;
            at.y = y + pivot.y * size.y;
            cursor += size.x + spacing;
        } else {
            const float x = column == 0   ? left
                            : column == 1 ? (left + right - size.x) * 0.5f
                                          : right - size.x;
            at.x = x + pivot.x * size.x;
            // Columns run downwards as y grows upwards, so the child's lower edge is the cursor
            // less its height: cursor 80, height 20 and pivot 0.5 give 70.
            at.y = cursor - size.y + pivot.y * size.y;
            cursor -= size.y + spacing;
        }
    }
}

} // namespace Platform
