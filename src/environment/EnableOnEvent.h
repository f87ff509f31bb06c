#pragma once
// Activates `_sceneObject` when `_event` is raised.
#include "environment/EventReaction.h"

namespace Norvane::Game::Environment {

class EnableOnEvent : public EventReaction {
    BOWMAN_CONTENT(EnableOnEvent);

protected:
    void OnEvent() override;

private:
    Platform::Ref<Platform::SceneObject> _sceneObject;
};

} // namespace Norvane::Game::Environment
