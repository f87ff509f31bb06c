#pragma once
// An enemy bullet: homes on its target by ever larger shares of the remaining distance, on real
// time; told its shooter is gone, it flies straight on along its last heading and stays there.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Enemy {

class Bullet : public Platform::Component {
    BOWMAN_CONTENT(Bullet);

public:
    static constexpr float AimHeight = 0.5f;      // above the target's origin
    static constexpr float AbortDistance = 15.0f; // units flown straight on once homing ends

    // Homing flight, lasting 1/_speed seconds of real time; the bullet is destroyed at its end.
    void Move(Platform::SceneObject& targetPos);
    // Straight flight of _distance at _speed units per second of game time.
    void Move();
    void AbortTarget();

    const Platform::Vector3& direction() const { return _direction; }
    bool homing() const { return _homing; }

private:
    // One homing step: `progress` of the way to the point above the target.
    void Home(const Platform::SceneObject& target, float progress);

    Platform::Ref<Platform::SceneObject> _trail;
    float _distance = 0.0f;
    float _speed = 1.0f;

    Platform::Tween _moveTween;
    Platform::Vector3 _direction{0.0f};
    bool _homing = false;
};

} // namespace Norvane::Game::Enemy
