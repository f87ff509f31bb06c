#pragma once
// A group of constraints: the MultiAimConstraints on its object and below it, all scaled by
// its weight. A RigBuilder lists it as one of its layers. Content: {"type": "Rig", "weight": 0}
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {

class Rig : public Component {
    BOWMAN_CONTENT(Rig);

public:
    // 0..1; read every frame.
    float weight = 1.0f;
};

} // namespace Platform
