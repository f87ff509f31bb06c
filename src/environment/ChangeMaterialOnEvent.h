#pragma once
// Gives its object's renderer its own copy of `_material` when `_event` is raised.
#include "environment/EventReaction.h"
#include "platform/render/Material.h"

namespace Platform {
class Renderer;
}

namespace Norvane::Game::Environment {

class ChangeMaterialOnEvent : public EventReaction {
    BOWMAN_CONTENT(ChangeMaterialOnEvent);

public:
    void Awake() override;

protected:
    void OnEvent() override;

private:
    Platform::Ref<Platform::Material> _material;
    Platform::Ref<Platform::Renderer> _renderer;
};

} // namespace Norvane::Game::Environment
