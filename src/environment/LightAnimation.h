#pragma once
// Blinks the light of its object: its first state for `_duration`, then off and on for
// `_duration` each, on scaled time. Under reduced flashes it stays on.
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Platform {
class Light;
}

namespace Norvane::Game::Environment {

class LightAnimation : public Platform::Component {
    BOWMAN_CONTENT(LightAnimation);

public:
    void Awake() override;
    void Start() override;

private:
    float _duration = 0.5f;
    Platform::Ref<Platform::Light> _light;
    Platform::RoutineHandle _routine;
};

} // namespace Norvane::Game::Environment
