#pragma once
// Shows `_renderer` `_delay` seconds of scaled time after each collider tagged `_tag` walks into
// its trigger volume.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Renderer;
}

namespace Norvane::Game::Environment {

class EnableRendererOnTrigger : public Platform::Component {
    BOWMAN_CONTENT(EnableRendererOnTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<Platform::Renderer> _renderer;
    std::string _tag = "Player";
    float _delay = 0.0f;
};

} // namespace Norvane::Game::Environment
