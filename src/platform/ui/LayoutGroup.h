#pragma once
// Lines up the active child rectangles of its object along one axis, in child order, keeping
// their sizes: the row of buttons a pop-up builds at run time, for example. Laid out every
// frame after Update (and by Apply), so children added during the frame are placed before
// it is drawn.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLayout.h"

#include <vector>

namespace Platform {

class RectTransform;

class LayoutGroup : public Component {
    BOWMAN_CONTENT(LayoutGroup);

public:
    ~LayoutGroup() override = 0;

    // Left, right, top, bottom.
    Vector4 padding{0.0f};
    float spacing = 0.0f;
    // Where the line of children sits in the rectangle.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Apply();
    void LateUpdate() override { Apply(); }

protected:
    explicit LayoutGroup(bool horizontal) : _horizontal(horizontal) {}

private:
    bool _horizontal;
    // Apply's list of the children it places, kept for its room: a layout every frame
    // allocates nothing.
    std::vector<RectTransform*> _children;
};

class HorizontalLayoutGroup : public LayoutGroup {
    BOWMAN_CONTENT(HorizontalLayoutGroup);

public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
    BOWMAN_CONTENT(VerticalLayoutGroup);

public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

} // namespace Platform
