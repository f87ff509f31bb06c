/*
 * Moves an enemy along its waypoints with a tween and hands over to aiming and shooting at the
 * end. StartMove replaces any walk in progress, and the completion callback stops the walking
 * animation, sets up the aim, starts the shooting and raises onArrive, in that order. The
 * controller's onDie kills the tween.
 */
#include "enemies/EnemyPathMovement.h"

#include "core/Log.h"
#include "enemies/EnemyWaypoints.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

using Systems::Utility::Log;

const int EnemyPathMovement::IsMoving = Platform::Animator::StringToHash("IsMoving");

void EnemyPathMovement::DescribeContent(Platform::TypeBuilder<EnemyPathMovement>& t) {
    t.Field("_waypointsParent", &EnemyPathMovement::_waypointsParent);
    t.Field("_speed", &EnemyPathMovement::_speed);
}

// The controller must be found before OnEnable subscribes through it, or death would not stop the
// walk.
void EnemyPathMovement::Awake() {
    _animator = GetComponentInChildren<Platform::Animator>(true);
    _enemyShooting = GetComponent<EnemyShooting>();
    _enemyAim = GetComponent<EnemyAim>();
    _enemyController = GetComponent<EnemyController>();
}

void EnemyPathMovement::OnEnable() {
    if (EnemyController* c = _enemyController.Get())
        c->onDie += Action<>::Of(this, &EnemyPathMovement::StopMove);
}

void EnemyPathMovement::OnDisable() {
    if (EnemyController* c = _enemyController.Get())
        c->onDie -= Action<>::Of(this, &EnemyPathMovement::StopMove);
}

void EnemyPathMovement::StartMove(Platform::Transform* target) {
    // Done before the waypoint check, so a call that fails there still ends the earlier walk.
    _moveTween.Kill();
    const Platform::SceneObject* parent = _waypointsParent.Get();
    if (!parent) {
        Log::Error("no waypoints to walk", sceneObject().name());
        return;
    }
    if (Platform::Animator* a = _animator.Get()) a->SetBool(IsMoving, true);
    // Held as a reference and resolved on arrival, because the target may be destroyed during the
    // walk.
    Platform::Ref<Platform::SceneObject> aim(target ? &target->sceneObject() : nullptr);
    _moveTween = WalkPath(transform(), WaypointPositions(*parent), _speed)
                     .OnComplete([self = Platform::Ref<EnemyPathMovement>(this), aim] {
                         if (!self) return;
                         if (Platform::Animator* a = self->_animator.Get()) a->SetBool(IsMoving, false);
                         Platform::SceneObject* t = aim.Get();
                         // With a null or vanished target the enemy just stands still: no aiming,
                         // no shooting and no onArrive.
                         if (!t) return;
                         if (EnemyAim* a = self->_enemyAim.Get()) a->SetupAnimRigging(*t);
                         if (EnemyShooting* s = self->_enemyShooting.Get()) s->TriggerShooting(*t);
                         self->onArrive.Invoke(&t->transform());
                     });
}

} // namespace Norvane::Game::Enemy
