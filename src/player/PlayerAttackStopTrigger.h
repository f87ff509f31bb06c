#pragma once
// A volume that ends the bowman's aim each time he walks through it.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Player {

class PlayerAttackStopTrigger : public Platform::Component {
    BOWMAN_CONTENT(PlayerAttackStopTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Norvane::Game::Player
