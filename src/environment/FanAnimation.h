#pragma once
// Turns its object about `_direction` once every `_duration` seconds of scaled time, for ever.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Environment {

class FanAnimation : public Platform::Component {
    BOWMAN_CONTENT(FanAnimation);

public:
    void Start() override;

private:
    // Weights of the local axes turned, a full turn each per loop.
    Platform::Vector3 _direction{0.0f, 0.0f, 1.0f};
    float _duration = 1.0f;
    Platform::Tween _rotationTween;
};

} // namespace Norvane::Game::Environment
