#pragma once
// What carries a struck hanging enemy: slows down while carrying it and says when it stops.
#include "core/MulticastAction.h"

namespace Norvane::Game::Enemy {

class IHangCarrier {
public:
    virtual ~IHangCarrier() = default;
    virtual MulticastAction<>& stopped() = 0;
    // Slows the running flight to a fifth.
    virtual void UpdateSpeed() = 0;
};

} // namespace Norvane::Game::Enemy
