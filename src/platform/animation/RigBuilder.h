#pragma once
// Applies its rig layers to the character every frame after the animators, so the constraints
// bend the animated pose. It reads each constraint's bone and sources when it builds (on its
// first frame, and at every Build()); weights and offsets it reads every frame. While the
// Animator on its object is disabled the rigs rest too. Content:
//   {"type": "RigBuilder", "layers": [{"rig": "#Rig:Rig", "active": true}]}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Platform {

class MultiAimConstraint;
class Rig;
class SceneObject;

struct RigLayer {
    BOWMAN_CONTENT(RigLayer);
    Ref<Rig> rig;
    bool active = true;
};

class RigBuilder : public Component {
    BOWMAN_CONTENT(RigBuilder);

public:
    RigBuilder();
    ~RigBuilder() override;

    std::vector<RigLayer> layers;

    // Reads the layers' constraints again, with their bones and sources as they are now.
    // False when a constraint has no bone (that one is left out, and reported).
    bool Build();
    // Drops what Build read: nothing is applied until the next Build.
    void Clear();
    bool isBuilt() const { return _built; }

    // Bends the bones; the animation module calls it once a frame.
    void Evaluate();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Bound {
        size_t layer = 0;
        Ref<MultiAimConstraint> constraint;
        Ref<SceneObject> bone;
        Ref<SceneObject> source;
        float sourceWeight = 0.0f;
        // The bone's rotation before the constraint, kept for a bone nothing else poses.
        Quaternion base = QuaternionIdentity;
        Quaternion written = QuaternionIdentity;
        bool wrote = false;
    };
    std::vector<Bound> _bound;
    bool _built = false;
    int _registryIndex = -1;
    friend class AnimationModule;
};

} // namespace Platform
