/*
 * Moves enemy cars and sets off what follows their arrival. An ActionTrigger starts the drive in
 * EnemyCarMovement, whose tween calls the arrival listeners at its end; EnemyCarAttack then sends
 * the passengers at the player and EnemyCarDoor turns a door open. Both subscribe to onComplete in
 * OnEnable, so they have to be enabled before the drive starts. CarForwardMoveOnEvent stands apart
 * and answers a SimpleEvent with one straight move.
 */
#include "enemies/EnemyCar.h"

#include "core/Log.h"
#include "enemies/EnemyWaypoints.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void EnemyCarMovement::DescribeContent(Platform::TypeBuilder<EnemyCarMovement>& t) {
    t.Field("_startMoveTrigger", &EnemyCarMovement::_startMoveTrigger);
    t.Field("_waypointsParent", &EnemyCarMovement::_waypointsParent);
    t.Field("_speed", &EnemyCarMovement::_speed);
}

void EnemyCarMovement::OnEnable() {
    if (ActionTrigger* t = _startMoveTrigger.Get())
        t->ontrigger += Action<>::Of(this, &EnemyCarMovement::StartMove);
}

void EnemyCarMovement::OnDisable() {
    if (ActionTrigger* t = _startMoveTrigger.Get())
        t->ontrigger -= Action<>::Of(this, &EnemyCarMovement::StartMove);
}

void EnemyCarMovement::StartMove() {
    // Ends a drive under way even when missing waypoints then prevent a new one; in that case no
    // arrival is raised.
    _moveTween.Kill();
    const Platform::SceneObject* parent = _waypointsParent.Get();
    if (!parent) {
        Log::Error("no waypoints to drive", sceneObject().name());
        return;
    }
    // Copied at the start, so a listener that unsubscribes from onComplete on the way is still
    // called, and one added on the way is not.
    _arrivalListeners = onComplete;
    _moveTween = WalkPath(transform(), WaypointPositions(*parent), _speed)
                     .OnComplete([self = Platform::Ref<EnemyCarMovement>(this)] {
                         if (self) self->_arrivalListeners.Invoke();
                     });
}

void EnemyCarAttack::DescribeContent(Platform::TypeBuilder<EnemyCarAttack>& t) {
    t.Field("_enemiesPathMovement", &EnemyCarAttack::_enemiesPathMovement);
    t.Field("_player", &EnemyCarAttack::_player);
}

void EnemyCarAttack::Awake() {
    _enemyCarMovement = GetComponent<EnemyCarMovement>();
}

void EnemyCarAttack::OnEnable() {
    if (EnemyCarMovement* car = _enemyCarMovement.Get())
        car->onComplete += Action<>::Of(this, &EnemyCarAttack::Attack);
}

void EnemyCarAttack::OnDisable() {
    if (EnemyCarMovement* car = _enemyCarMovement.Get())
        car->onComplete -= Action<>::Of(this, &EnemyCarAttack::Attack);
}

void EnemyCarAttack::Attack() {
    for (const auto& ref : _enemiesPathMovement) {
        // Looked up for every passenger, so a player that goes away partway through leaves the
        // remaining ones where they are.
        Platform::SceneObject* player = _player ? _player->ThisSceneObject.Get() : nullptr;
        if (!player) return;
        if (EnemyPathMovement* passenger = ref.Get()) passenger->StartMove(&player->transform());
    }
}

void EnemyCarDoor::DescribeContent(Platform::TypeBuilder<EnemyCarDoor>& t) {
    t.Field("_rotation", &EnemyCarDoor::_rotation);
    t.Field("_speed", &EnemyCarDoor::_speed);
    t.Field("_enemyCarMovement", &EnemyCarDoor::_enemyCarMovement);
}

void EnemyCarDoor::OnEnable() {
    if (EnemyCarMovement* car = _enemyCarMovement.Get())
        car->onComplete += Action<>::Of(this, &EnemyCarDoor::Open);
}

void EnemyCarDoor::OnDisable() {
    if (EnemyCarMovement* car = _enemyCarMovement.Get())
        car->onComplete -= Action<>::Of(this, &EnemyCarDoor::Open);
}

void EnemyCarDoor::Open() {
    // Degrees per second: at 90, a door 45 degrees from _rotation takes half a second. There is no
    // SetUpdate here, so slow motion slows the door.
    Platform::Tweens::LocalRotate(transform(), _rotation, _speed).SetSpeedBased().SetLink(sceneObject());
}

void CarForwardMoveOnEvent::DescribeContent(Platform::TypeBuilder<CarForwardMoveOnEvent>& t) {
    t.Field("_event", &CarForwardMoveOnEvent::_event);
    t.Field("_direction", &CarForwardMoveOnEvent::_direction);
    t.Field("_distance", &CarForwardMoveOnEvent::_distance);
    t.Field("_speed", &CarForwardMoveOnEvent::_speed);
}

void CarForwardMoveOnEvent::OnEnable() {
    if (SimpleEvent* c = _event.Get()) c->Subscribe(Action<>::Of(this, &CarForwardMoveOnEvent::Move));
}

void CarForwardMoveOnEvent::OnDisable() {
    if (SimpleEvent* c = _event.Get()) c->Unsubscribe(Action<>::Of(this, &CarForwardMoveOnEvent::Move));
}

void CarForwardMoveOnEvent::Move() {
    // Worked out once, when the event comes, so a later turn of the car does not bend the path. A
    // _direction of (0, 0, 2) with _distance 3 gives 6 units; at _speed 2 that takes 3 s.
    const Platform::Vector3 offset = transform().TransformDirection(_direction) * _distance;
    Platform::Tweens::Move(transform(), offset, _speed)
        .SetRelative()
        .SetSpeedBased()
        .SetUpdate(true)
        .SetLink(sceneObject());
}

} // namespace Norvane::Game::Enemy
