#pragma once
// A volume where the walk halts (at a vault, a guarded door); it works once.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Player {

class PlayerStopTrigger : public Platform::Component {
    BOWMAN_CONTENT(PlayerStopTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    bool _triggered = false;
};

} // namespace Norvane::Game::Player
