#pragma once
// Spawns the level of the current number when its channel is raised: the continue and restart
// buttons' channels end a level this way.
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class LevelSpawnOnEvent : public Platform::Component {
    BOWMAN_CONTENT(LevelSpawnOnEvent);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
    Platform::Ref<LevelHandler> _levelHandler;
};

} // namespace Norvane::Game
