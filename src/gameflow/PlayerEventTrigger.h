#pragma once
// A volume in a level that raises its channel the first time the player walks into it (the
// finish raises level complete).
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class PlayerEventTrigger : public Platform::Component {
    BOWMAN_CONTENT(PlayerEventTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
    bool _triggered = false;
};

} // namespace Norvane::Game
