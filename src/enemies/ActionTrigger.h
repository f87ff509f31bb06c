#pragma once
// A volume in the level that fires once, the first time the player enters it.
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class ActionTrigger : public Platform::Component {
    BOWMAN_CONTENT(ActionTrigger);

public:
    MulticastAction<> ontrigger;

    void OnTriggerEnter(Platform::Collider& other) override;
    bool triggered() const { return _triggered; }

private:
    bool _triggered = false;
};

} // namespace Norvane::Game
