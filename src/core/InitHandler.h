#pragma once
// Starts the systems handler when the lifecycle relay raises its awake channel.
#include "core/SimpleEvent.h"
#include "core/SystemsHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class InitHandler : public Platform::Asset {
    BOWMAN_CONTENT(InitHandler);

public:
    void OnEnable() override;
    void OnDisable() override;
    void HandleSystems();

private:
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAwake;
    Platform::Ref<Systems::Core::Handler::SystemsHandler> _systemsHandler;
};

} // namespace Norvane::Game
