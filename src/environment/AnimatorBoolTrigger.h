#pragma once
// Sets a bool parameter on the player's animation controller (on his object or its model below
// it) the first time the player walks into its trigger volume.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <string>

namespace Norvane::Game::Environment {

class AnimatorBoolTrigger : public Platform::Component {
    BOWMAN_CONTENT(AnimatorBoolTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    bool triggered() const { return _triggered; }

private:
    std::string _name;
    bool _value = true;
    bool _triggered = false;
};

} // namespace Norvane::Game::Environment
