#pragma once
// The marker over a shooter about to fire: it faces the camera and pulses without end.
#include "platform/content/ContentType.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyShootingAlert : public Platform::Component {
    BOWMAN_CONTENT(EnemyShootingAlert);

public:
    static constexpr float PulseScale = 1.5f; // times the initial x scale
    static constexpr float PulseTime = 1.0f;  // seconds of real time each way

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::Camera> _camera;
};

} // namespace Norvane::Game::Enemy
