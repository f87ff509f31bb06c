#pragma once
// One arrow: flies straight at its speed on real time, through the aim point and on, and
// sticks in the limb it strikes or rests at the wall it meets.
#include "core/MulticastAction.h"
#include "enemies/IHangCarrier.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Player {

class Arrow : public Platform::Component, public Enemy::IHangCarrier {
    BOWMAN_CONTENT(Arrow);

public:
    // How far past the aim point the flight goes.
    static constexpr float Overshoot = 5.0f;
    static constexpr float CarrySlowdown = 5.0f;

    // Raised when the arrow stops on a hit.
    MulticastAction<> onDestroy;
    bool isMoving = false;

    void Move(const Platform::Vector3& targetPos);
    // Straight ahead by its distance.
    void Move();
    // Carries a struck hanging enemy at a fifth of the speed.
    void UpdateSpeed() override;
    MulticastAction<>& stopped() override { return onDestroy; }
    void OnCollisionEnter(const Platform::Collision& collision) override;

    const Platform::Tween& flight() const { return _moveTween; }

private:
    Platform::Tween FlightTo(const Platform::Vector3& end);
    void StopAt(const Platform::Collision& collision);
    void Fly(Platform::Tween tween);

    Platform::Ref<Platform::SceneObject> _trail;
    float _distance = 0.0f;
    float _speed = 0.0f;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Platform::Collider> _collider;
    Platform::Tween _moveTween;
};

} // namespace Norvane::Game::Player
