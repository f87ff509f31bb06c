#pragma once
// A volume in the level that plays a named animation on the bowman once, as he passes, and
// silences his footsteps.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <string>

namespace Norvane::Game::Player {

class PlayerAnimationTrigger : public Platform::Component {
    BOWMAN_CONTENT(PlayerAnimationTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    const std::string& GetAnimationName() const { return _animation; }

private:
    std::string _animation;
    bool _played = false;
};

} // namespace Norvane::Game::Player
