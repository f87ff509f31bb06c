#pragma once
// Alpha and input settings shared by a subtree: each graphic's alpha is multiplied by every
// group above it (up to one that ignores its parents), and pointer events pass through the
// subtree while any such group does not block raycasts.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>

namespace Platform {

class CanvasGroup : public Component {
    BOWMAN_CONTENT(CanvasGroup);

public:
    CanvasGroup() = default;

    float alpha = 1.0f;
    // Buttons below react to clicks only while true.
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up the hierarchy at this group.
    bool ignoreParentGroups = false;

    // Products over the groups that apply to `object` (active and enabled groups only).
    static float AlphaOf(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
    static bool Interactable(const SceneObject& object);

    // Goes up whenever a group is made, copied or destroyed: which groups sit above an object
    // holds while this and the scene's parentChanges() stay.
    static uint64_t Changes();

private:
    struct Tally {
        Tally() { ++Count(); }
        Tally(const Tally&) : Tally() {}
        Tally& operator=(const Tally&) { return *this; }
        ~Tally() { ++Count(); }
        static uint64_t& Count();
    };
    Tally _tally;
};

} // namespace Platform
