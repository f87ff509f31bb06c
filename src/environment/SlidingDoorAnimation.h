#pragma once
// A door that slides open along `_direction` when the player walks in, and, if asked, slides
// back shut when the level is complete; once shut it stays shut.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Environment {

class SlidingDoorAnimation : public Platform::Component {
    BOWMAN_CONTENT(SlidingDoorAnimation);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    bool opened() const { return _opened; }

private:
    void Close();

    // Metres along `_direction` (world), over `_duration` seconds of real time.
    float _distance = 2.0f;
    float _duration = 1.0f;
    Platform::Vector3 _direction{1.0f, 0.0f, 0.0f};
    bool _closeOnLevelComplete = false;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelComplete;

    Platform::Vector3 _startPosition{0.0f};
    Platform::Tween _moveTween;
    bool _opened = false;
};

} // namespace Norvane::Game::Environment
