#pragma once
// Moves its object under the level parent when created, so it vanishes with the level.
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class SetParentOnAwake : public Platform::Component {
    BOWMAN_CONTENT(SetParentOnAwake);

public:
    void Awake() override;

private:
    Platform::Ref<LevelHandler> _levelHandler;
};

} // namespace Norvane::Game
