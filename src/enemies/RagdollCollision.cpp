/*
 * Filters a limb's collisions down to arrow strikes and passes them on through onCollision, with a
 * timer advanced in Update holding back repeats.
 */
#include "enemies/RagdollCollision.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Norvane::Game::Enemy {

void RagdollCollision::DescribeContent(Platform::TypeBuilder<RagdollCollision>& t) {
    t.Field("hangable", &RagdollCollision::hangable);
}

void RagdollCollision::Update() {
    _timeSinceLastThud += Platform::Time::deltaTime();
}

void RagdollCollision::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::Transform* other = collision.transform();
    if (!other || !other->sceneObject().CompareTag("Arrow")) return;
    // A strike 0.1 s after a reported one is dropped without restarting the wait.
    if (_timeSinceLastThud <= ThudInterval) return;
    _timeSinceLastThud = 0.0f;
    onCollision.Invoke(&transform(), other);
}

} // namespace Norvane::Game::Enemy
