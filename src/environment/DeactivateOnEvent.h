#pragma once
// Deactivates its own object `_delay` seconds of scaled time after each raise of `_event`.
#include "environment/EventReaction.h"

namespace Norvane::Game::Environment {

class DeactivateOnEvent : public EventReaction {
    BOWMAN_CONTENT(DeactivateOnEvent);

protected:
    void OnEvent() override;

private:
    float _delay = 0.0f;
};

} // namespace Norvane::Game::Environment
