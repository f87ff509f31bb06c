#pragma once
// Walks an enemy through its waypoints on real time, then aims and shoots at its target. Slow motion
// does not slow the walk; death ends it.
#include "enemies/EnemyAim.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyShooting.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Enemy {

class EnemyPathMovement : public Platform::Component {
    BOWMAN_CONTENT(EnemyPathMovement);

public:
    static const int IsMoving;

    // Raised on arrival while the target still exists, after the enemy has turned on it.
    MulticastAction<Platform::Transform*> onArrive;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartMove(Platform::Transform* target);

    const Platform::Tween& walk() const { return _moveTween; }

private:
    void StopMove() { _moveTween.Kill(); }

    Platform::Ref<Platform::SceneObject> _waypointsParent;
    float _speed = 1.0f; // units per second

    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<EnemyShooting> _enemyShooting;
    Platform::Ref<EnemyAim> _enemyAim;
    Platform::Ref<EnemyController> _enemyController;
    Platform::Tween _moveTween;
};

} // namespace Norvane::Game::Enemy
