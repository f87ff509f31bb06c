/*
 * Turns the child order of its own transform around in place, by moving the first child to the
 * back again and again.
 */
#include "roadtools/ReversePath.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Transform.h"

void ReversePath::DescribeContent(Platform::TypeBuilder<ReversePath>& t) {
    t.Method("Reverse", &ReversePath::Reverse);
}

void ReversePath::Reverse() {
    Platform::Transform& group = transform();
    const int count = group.childCount();
    // Each move places the current first child just ahead of those already moved: A B C D becomes
    // B C D A, then C D B A, then D C B A. With no child or one, nothing moves.
    for (int i = 0; i < count - 1; ++i)
        group.GetChild(0)->SetSiblingIndex(count - 1 - i);
}
