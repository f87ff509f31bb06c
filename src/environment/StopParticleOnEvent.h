#pragma once
// Stops its object's particle emitter when `_event` is raised; live particles finish.
#include "environment/EventReaction.h"
#include "platform/render/ParticleSystem.h"

namespace Norvane::Game::Environment {

class StopParticleOnEvent : public EventReaction {
    BOWMAN_CONTENT(StopParticleOnEvent);

public:
    void Awake() override;

protected:
    void OnEvent() override;

private:
    Platform::Ref<Platform::ParticleSystem> _particleSystem;
};

} // namespace Norvane::Game::Environment
