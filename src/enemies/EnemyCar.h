#pragma once
// An enemy car: it drives through its waypoints on real time once the player sets off its
// trigger, and on arrival its doors swing open and its passengers get out and attack.
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "enemies/ActionTrigger.h"
#include "enemies/EnemyPathMovement.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace Norvane::Game::Enemy {

class EnemyCarMovement : public Platform::Component {
    BOWMAN_CONTENT(EnemyCarMovement);

public:
    // Raised at the last waypoint.
    MulticastAction<> onComplete;

    void OnEnable() override;
    void OnDisable() override;
    void StartMove();

    const Platform::Tween& drive() const { return _moveTween; }

private:
    Platform::Ref<ActionTrigger> _startMoveTrigger;
    Platform::Ref<Platform::SceneObject> _waypointsParent;
    float _speed = 1.0f; // units per second
    Platform::Tween _moveTween;
    // Who hears the arrival: those listening when the drive began.
    MulticastAction<> _arrivalListeners;
};

class EnemyCarAttack : public Platform::Component {
    BOWMAN_CONTENT(EnemyCarAttack);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Attack();

    std::vector<Platform::Ref<EnemyPathMovement>> _enemiesPathMovement;
    Platform::Ref<SharedReference> _player;
    Platform::Ref<EnemyCarMovement> _enemyCarMovement;
};

class EnemyCarDoor : public Platform::Component {
    BOWMAN_CONTENT(EnemyCarDoor);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open();

    Platform::Vector3 _rotation{0.0f}; // open local Euler angles
    float _speed = 90.0f;              // degrees per second of scaled time
    Platform::Ref<EnemyCarMovement> _enemyCarMovement;
};

// Drives an object straight on by a set distance when a channel is raised, on real time.
class CarForwardMoveOnEvent : public Platform::Component {
    BOWMAN_CONTENT(CarForwardMoveOnEvent);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Move();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
    Platform::Vector3 _direction{0.0f, 0.0f, 1.0f}; // local; its length scales the distance
    float _distance = 1.0f;
    float _speed = 1.0f; // units per second
};

} // namespace Norvane::Game::Enemy
