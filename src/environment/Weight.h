#pragma once
// The falling part of a weight trap: every living enemy whose root collider its trigger volume
// meets is crushed.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Environment {

class Weight : public Platform::Component {
    BOWMAN_CONTENT(Weight);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Norvane::Game::Environment
