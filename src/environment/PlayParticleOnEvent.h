#pragma once
// Plays its object's particle emitter when `_event` is raised.
#include "environment/EventReaction.h"
#include "platform/render/ParticleSystem.h"

namespace Norvane::Game::Environment {

class PlayParticleOnEvent : public EventReaction {
    BOWMAN_CONTENT(PlayParticleOnEvent);

public:
    void Awake() override;

protected:
    void OnEvent() override;

private:
    Platform::Ref<Platform::ParticleSystem> _particleSystem;
};

} // namespace Norvane::Game::Environment
