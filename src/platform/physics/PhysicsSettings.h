#pragma once
// The physics settings in content: gravity, whether queries see triggers, and which layers
// pass through each other. Applied to the current engine's world when the asset is enabled.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Layers.h"

#include <vector>

namespace Platform {

class PhysicsWorld;

// Every layer in `layers` ignores every layer in `ignore` (both ways).
struct LayerCollisionRule {
    BOWMAN_CONTENT(LayerCollisionRule);
    LayerMask layers;
    LayerMask ignore;
};

class PhysicsSettings : public Asset {
    BOWMAN_CONTENT(PhysicsSettings);

public:
    using Asset::Asset;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::vector<LayerCollisionRule> layerCollisions;

    void ApplyTo(PhysicsWorld& world) const;
    void OnEnable() override;
};

} // namespace Platform
