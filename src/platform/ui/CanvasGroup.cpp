/*
 * Answers what the canvas groups on an object and above it add up to: an alpha, whether raycasts
 * are blocked and whether input is accepted. All three walk up from the object, and the two
 * yes-or-no questions end at the first group that says no.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void CanvasGroup::DescribeContent(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

uint64_t& CanvasGroup::Tally::Count() {
    // Per thread, as every engine's scene lives on one.
    static thread_local uint64_t count = 1;
    // Starts at 1, so a saved value of 0 does not match a fresh count.
    return count;
}

uint64_t CanvasGroup::Changes() {
    return Tally::Count();
}

namespace {
// Calls fn on each group that applies to `object`, nearest first, while it returns true.
template <class Fn> void ForEachGroup(const SceneObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->sceneObject().components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!fn(*g)) return;
            // Only noted here, so that other groups on the same object still apply before the walk
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two groups of 0.5 give 0.25; without a group the alpha stays 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // The last group visited decides: a false ends the walk at once, so true means that no
        // group said otherwise.
        blocks = g.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::Interactable(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        on = g.interactable;
        return on;
    });
    return on;
}

} // namespace Platform
