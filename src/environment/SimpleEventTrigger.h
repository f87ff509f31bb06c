#pragma once
// Raises `_event` once, the first time the player walks into its trigger volume: at once, or
// `_delay` seconds of scaled time later when the delay is positive.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Environment {

class SimpleEventTrigger : public Platform::Component {
    BOWMAN_CONTENT(SimpleEventTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    bool played() const { return _played; }

private:
    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
    float _delay = 0.0f;
    bool _played = false;
};

} // namespace Norvane::Game::Environment
