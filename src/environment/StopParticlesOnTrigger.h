#pragma once
// Clears and stops its object's particle emitter when the player walks into its trigger volume.
#include "platform/content/ContentType.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Environment {

class StopParticlesOnTrigger : public Platform::Component {
    BOWMAN_CONTENT(StopParticlesOnTrigger);

public:
    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<Platform::ParticleSystem> _particlesSystem;
};

} // namespace Norvane::Game::Environment
