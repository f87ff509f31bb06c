/*
 * Carries gravity, the trigger setting and the layer rules from content fields into a physics
 * world; enabling the asset runs ApplyTo.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/content/FieldCodecs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

void LayerCollisionRule::DescribeContent(TypeBuilder<LayerCollisionRule>& t) {
    t.Field("layers", &LayerCollisionRule::layers);
    t.Field("ignore", &LayerCollisionRule::ignore);
}

void PhysicsSettings::DescribeContent(TypeBuilder<PhysicsSettings>& t) {
    t.Field("gravity", &PhysicsSettings::gravity);
    t.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    t.Field("layerCollisions", &PhysicsSettings::layerCollisions);
}

void PhysicsSettings::ApplyTo(PhysicsWorld& world) const {
    world.SetGravity(gravity);
    world.SetQueriesHitTriggers(queriesHitTriggers);
    // Every pair collides again first, because the rules below only add ignores; pairs ignored by
    // earlier settings would otherwise stay ignored.
    for (int a = 0; a < Layers::Count; ++a)
        for (int b = 0; b < Layers::Count; ++b)
            world.IgnoreLayerCollision(a, b, false);
    // With layers {3} and ignore {5}, the call for (3, 5) also covers (5, 3).
    for (const LayerCollisionRule& rule : layerCollisions)
        for (int a = 0; a < Layers::Count; ++a)
            if (rule.layers.Contains(a))
                for (int b = 0; b < Layers::Count; ++b)
                    if (rule.ignore.Contains(b)) world.IgnoreLayerCollision(a, b, true);
}

void PhysicsSettings::OnEnable() {
    // Get needs a current engine, to which it adds the world if missing.
    if (Engine::HasCurrent()) ApplyTo(PhysicsWorld::Get());
}

} // namespace Platform
