#include "platform/ui/LayoutGroup.h"

#include "platform/content/FieldCodecs.h"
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

void LayoutGroup::Apply() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*>& children = _children;
    children.clear();
    for (Transform* child : transform().children())
        if (child->sceneObject().activeSelf())
            if (auto* r = child->sceneObject().GetComponent<RectTransform>()) children.push_back(r);
    if (children.empty()) return;

    const Rect area = own->rect();
    const float left = area.x + padding.x;
    const float right = area.x + area.width - padding.y;
    const float top = area.y + area.height - padding.z;
    const float bottom = area.y + padding.w;
    const int row = static_cast<int>(childAlignment) / 3;    // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(childAlignment) % 3; // 0 left, 1 centre, 2 right

    // The length of the line along the axis.
    float length = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* r : children)
        length += _horizontal ? r->width() : r->height();

    float cursor;
    if (_horizontal)
        cursor = column == 0 ? left : column == 1 ? (left + right - length) * 0.5f : right - length;
    else
        cursor = row == 0 ? top : row == 1 ? (top + bottom + length) * 0.5f : bottom + length;

    for (RectTransform* r : children) {
        const Vector2 size = r->size();
        const Vector2 pivot = r->pivot();
        Vector2 at;
        if (_horizontal) {
            at.x = cursor + pivot.x * size.x;
            const float y = row == 0 ? top - size.y : row == 1 ? (top + bottom - size.y) * 0.5f : bottom;
            at.y = y + pivot.y * size.y;
            cursor += size.x + spacing;
        } else {
            const float x = column == 0   ? left
                            : column == 1 ? (left + right - size.x) * 0.5f
                                          : right - size.x;
            at.x = x + pivot.x * size.x;
            at.y = cursor - size.y + pivot.y * size.y;
            cursor -= size.y + spacing;
        }
        const Vector3& p = r->transform().localPosition();
        if (p.x != at.x || p.y != at.y) r->transform().SetLocalPosition({at.x, at.y, p.z});
    }
}

} // namespace Platform
