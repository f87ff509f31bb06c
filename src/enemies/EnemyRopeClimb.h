#pragma once
// An enemy sliding down a rope once the player comes near: its body is carried to the end point
// by physics on scaled time, so slow motion slows the descent, and the rope follows it down.
#include "core/IStoppable.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Enemy {

class EnemyRopeClimb : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(EnemyRopeClimb);

public:
    static const int IsClimbing;

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    // The rope keeps its last shape.
    void Stop() override;

    const Platform::Tween& descent() const { return _moveTween; }

private:
    static Platform::Routine FollowRope(Platform::Ref<EnemyRopeClimb> self);
    void ShapeRope();

    float _duration = 1.0f; // seconds of scaled time
    Platform::Ref<Platform::LineRenderer> _rope;
    Platform::Ref<Platform::SceneObject> _startPoint;
    Platform::Ref<Platform::SceneObject> _endPoint;

    Platform::Ref<Platform::Rigidbody> _rb;
    Platform::Ref<Platform::Animator> _animator;
    Platform::RoutineHandle _ropeRoutine;
    Platform::Tween _moveTween;
    bool _isDead = false;
};

} // namespace Norvane::Game::Enemy
