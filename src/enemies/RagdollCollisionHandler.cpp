/*
 * Subscribes to the limbs below it on Awake and passes each arrow strike on to two notifications
 * of its own until it is stopped or disabled.
 */
#include "enemies/RagdollCollisionHandler.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

void RagdollCollisionHandler::DescribeContent(Platform::TypeBuilder<RagdollCollisionHandler>&) {}

void RagdollCollisionHandler::Awake() {
    // The wall-hang enemy, which marks its limbs hangable instead, comes with its own kind.
    for (RagdollCollision* limb : GetComponentsInChildren<RagdollCollision>(true)) {
        _ragdollCollisions.emplace_back(limb);
        // Stop must build its Action from the same object and method, or the removal finds no
        // match.
        limb->onCollision += Action<Platform::Transform*, Platform::Transform*>::Of(
            this, &RagdollCollisionHandler::OnLimbCollision);
        if (!limb->hangable) limb->sceneObject().SetTag("Target");
    }
}

void RagdollCollisionHandler::Stop() {
    // A limb may be gone by now, so each reference is resolved before use.
    for (const auto& ref : _ragdollCollisions)
        if (RagdollCollision* limb = ref.Get())
            limb->onCollision -= Action<Platform::Transform*, Platform::Transform*>::Of(
                this, &RagdollCollisionHandler::OnLimbCollision);
}

void RagdollCollisionHandler::OnLimbCollision(Platform::Transform* limb, Platform::Transform* arrow) {
    onCollisionWith.Invoke(limb, arrow);
    onCollision.Invoke(arrow);
}

} // namespace Norvane::Game::Enemy
