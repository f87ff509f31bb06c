/*
 * Keeps a rigged character's animator off until a collider tagged Player enters, then blends its
 * aim constraint in over BlendTime. SetupAnimRigging hangs the aim target on the player, makes it
 * the constraint's source and raises the weights; Stop takes back the weights and the source and
 * switches the animator off. _stopped makes that final, so later entries change nothing.
 */
#include "enemies/EnemyAim.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Enemy {

void EnemyAim::DescribeContent(Platform::TypeBuilder<EnemyAim>& t) {
    t.Field("_aimConstraint", &EnemyAim::_aimConstraint);
    t.Field("_rigBuilder", &EnemyAim::_rigBuilder);
    t.Field("_rig", &EnemyAim::_rig);
    t.Field("_rotationTargetTransform", &EnemyAim::_rotationTargetTransform);
}

void EnemyAim::Awake() {
    if (const Platform::RigBuilder* builder = _rigBuilder.Get())
        _animator = builder->GetComponent<Platform::Animator>();
    if (Platform::Animator* a = _animator.Get()) a->SetEnabled(false);
}

void EnemyAim::OnTriggerEnter(Platform::Collider& other) {
    if (other.sceneObject().CompareTag("Player")) SetupAnimRigging(other.sceneObject());
}

void EnemyAim::SetupAnimRigging(Platform::SceneObject& target) {
    // Enabling the animator of a dead enemy would pull its ragdoll back into the aiming pose.
    if (_stopped) return;
    if (Platform::Animator* a = _animator.Get()) a->SetEnabled(true);
    Platform::MultiAimConstraint* constraint = _aimConstraint.Get();
    Platform::SceneObject* aimAt = _rotationTargetTransform.Get();
    if (aimAt) {
        // The parent changes with the world position kept, so the aim sweeps to the player's
        // origin over 0.3 s and does not snap.
        aimAt->transform().SetParent(&target.transform(), true);
        Platform::Tweens::LocalMove(aimAt->transform(), Platform::Vector3(0.0f), BlendTime);
    }
    if (!constraint) return;
    if (constraint->sourceObjects.empty()) constraint->sourceObjects.emplace_back();
    constraint->sourceObjects[0].transform = Platform::Ref<Platform::SceneObject>(aimAt);
    // Built after the source is set, so the rebuilt rig includes it.
    if (Platform::RigBuilder* builder = _rigBuilder.Get()) builder->Build();
    Platform::Ref<Platform::Rig> rig = _rig;
    // Each entry of the player comes here again; without the kill two blends would write the
    // weights at once.
    _weightTween.Kill();
    _weightTween = Platform::Tweens::To(
        *constraint, [constraint] { return constraint->weight; },
        [constraint, rig](float w) {
            constraint->weight = w;
            if (Platform::Rig* r = rig.Get()) r->weight = w;
        },
        1.0f, BlendTime);
}

void EnemyAim::Stop() {
    _stopped = true;
    // A blend still running would raise the weights again.
    _weightTween.Kill();
    if (Platform::MultiAimConstraint* constraint = _aimConstraint.Get()) {
        constraint->weight = 0.0f;
        // The list keeps its entry and loses only the target, before Build runs again.
        if (!constraint->sourceObjects.empty()) constraint->sourceObjects[0].transform = {};
    }
    if (Platform::Rig* r = _rig.Get()) r->weight = 0.0f;
    if (Platform::RigBuilder* builder = _rigBuilder.Get()) builder->Build();
    if (Platform::Animator* a = _animator.Get()) a->SetEnabled(false);
}

} // namespace Norvane::Game::Enemy
