#pragma once
// Lines up the active child rectangles of its object along one axis, in child order, keeping
// their sizes: the row of buttons a pop-up builds at run time, for example. Laid out every
// frame after Update (and by Apply), so children added during the frame are placed before
// it is drawn; a frame in which nothing the line depends on changed only puts back a child
// moved from its place.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLayout.h"

#include <cstdint>
#include <utility>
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
    // What the last layout read: the line stays while all of it does.
    bool Unchanged() const;
    void Remember();
    // Works out where each active child rectangle goes, into `_placed`.
    void Place(const RectTransform& own);

    bool _horizontal;
    // The children placed and where, in child order.
    std::vector<std::pair<RectTransform*, Vector2>> _placed;
    // Every child as the last layout found it, with whether it was active.
    std::vector<std::pair<const Transform*, bool>> _seen;
    bool _laid = false;
    uint64_t _epoch = 0;
    uint64_t _parentChanges = 0;
    Vector4 _padding{0.0f};
    float _spacing = 0.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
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
