#pragma once
// Holds its object's animation controller back for a random moment of up to half a second, so
// that objects sharing an animation start out of step.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {
class Animator;
}

namespace Norvane::Game::Environment {

class AnimatorDelay : public Platform::Component {
    BOWMAN_CONTENT(AnimatorDelay);

public:
    // Seconds of scaled time.
    static constexpr float MAX_DELAY = 0.5f;

    void Awake() override;
    void Start() override;
    float delay() const { return _delay; }

private:
    float _delay = 0.0f;
    Platform::Ref<Platform::Animator> _animator;
};

} // namespace Norvane::Game::Environment
