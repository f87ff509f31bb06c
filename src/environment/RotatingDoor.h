#pragma once
// A door that swings to `_finalValue` the first time the player walks into its trigger volume.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Environment {

class RotatingDoor : public Platform::Component {
    BOWMAN_CONTENT(RotatingDoor);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    bool triggered() const { return _triggered; }

private:
    // Local Euler angles, degrees.
    Platform::Vector3 _finalValue{0.0f, 90.0f, 0.0f};
    // Degrees per second of real time.
    float _speed = 90.0f;
    bool _triggered = false;
};

} // namespace Norvane::Game::Environment
