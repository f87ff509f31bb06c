#pragma once
// Points a shooter's upper body at the player through its aim constraint; the rigged character
// stays unanimated until then and falls back to rest when it stops.
#include "core/IStoppable.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Enemy {

class EnemyAim : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(EnemyAim);

public:
    static constexpr float BlendTime = 0.3f; // seconds of game time

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    // Does nothing once stopped.
    void SetupAnimRigging(Platform::SceneObject& target);
    void Stop() override;

private:
    Platform::Ref<Platform::MultiAimConstraint> _aimConstraint;
    Platform::Ref<Platform::RigBuilder> _rigBuilder;
    Platform::Ref<Platform::Rig> _rig;
    Platform::Ref<Platform::SceneObject> _rotationTargetTransform;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Tween _weightTween;
    bool _stopped = false;
};

} // namespace Norvane::Game::Enemy
