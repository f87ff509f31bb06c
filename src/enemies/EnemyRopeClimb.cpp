/*
 * Drives a rope descent from one trigger event. The player's entry sets the climbing flag, starts
 * a per-frame routine that redraws the rope, and starts a body tween to the end point, whose
 * completion clears the flag. The routine and the tween run independently, so the rope keeps being
 * redrawn after the descent has ended. Stop kills both and sets _isDead, which blocks later
 * entries.
 */
#include "enemies/EnemyRopeClimb.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/BodyTweens.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

const int EnemyRopeClimb::IsClimbing = Platform::Animator::StringToHash("IsClimbing");

void EnemyRopeClimb::DescribeContent(Platform::TypeBuilder<EnemyRopeClimb>& t) {
    t.Field("_duration", &EnemyRopeClimb::_duration);
    t.Field("_rope", &EnemyRopeClimb::_rope);
    t.Field("_startPoint", &EnemyRopeClimb::_startPoint);
    t.Field("_endPoint", &EnemyRopeClimb::_endPoint);
}

void EnemyRopeClimb::Awake() {
    _rb = GetComponent<Platform::Rigidbody>();
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

// A second entry before death restarts both the routine and the tween; the new tween takes the
// full _duration again from wherever the body is by then. Without a rope the enemy still descends,
// and without a body or an end point the rope is still drawn.
void EnemyRopeClimb::OnTriggerEnter(Platform::Collider& other) {
    if (_isDead || !other.sceneObject().CompareTag("Player")) return;
    if (Platform::Animator* a = _animator.Get()) a->SetBool(IsClimbing, true);
    if (Platform::LineRenderer* rope = _rope.Get()) {
        _ropeRoutine.Kill();
        _ropeRoutine = Platform::Routines::Run(FollowRope(Platform::Ref<EnemyRopeClimb>(this)))
                           .CancelWith(rope->sceneObject());
    }
    Platform::Rigidbody* rb = _rb.Get();
    const Platform::SceneObject* end = _endPoint.Get();
    if (!rb || !end) return;
    _moveTween.Kill();
    _moveTween = Platform::Tweens::BodyMove(*rb, end->transform().position(), _duration)
                     .SetLink(sceneObject())
                     .OnComplete([self = Platform::Ref<EnemyRopeClimb>(this)] {
                         if (!self || self->_isDead) return;
                         if (Platform::Animator* a = self->_animator.Get()) a->SetBool(IsClimbing, false);
                     });
}

// Takes a Ref rather than using this, because the coroutine can outlast the enemy between frames;
// the loop condition tests it again after each wait. The rope's own destruction is covered by
// CancelWith at the start of the routine.
Platform::Routine EnemyRopeClimb::FollowRope(Platform::Ref<EnemyRopeClimb> self) {
    while (self) {
        self->ShapeRope();
        co_await Platform::NextFrame();
    }
}

void EnemyRopeClimb::ShapeRope() {
    Platform::LineRenderer* rope = _rope.Get();
    const Platform::SceneObject* start = _startPoint.Get();
    if (!rope || !start) return;
    // Indices 0 and 1 are written below, so a line with fewer points is grown first. A line with
    // more keeps its extra points untouched.
    if (rope->positions.size() < 2) rope->SetPositionCount(2);
    rope->SetPosition(0, start->transform().localPosition());
    // Both ends are local positions, so they share one space when the start point and the enemy
    // have the same parent. An upright enemy at local (0, 5, 0) puts the lower end at (0, 4, 0).
    rope->SetPosition(1, transform().localPosition() - transform().up());
}

void EnemyRopeClimb::Stop() {
    _ropeRoutine.Kill();
    _moveTween.Kill();
    _isDead = true;
}

} // namespace Norvane::Game::Enemy
