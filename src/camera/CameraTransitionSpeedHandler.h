#pragma once
// Installs each level's camera blends into the brain when the level is spawned: the level's own
// settings when it brings them, the default settings otherwise.
#include "core/LensBrainReference.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/cameras/BlendSettings.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"

namespace Norvane::Game {

class CameraTransitionSpeedHandler : public Platform::Asset {
    BOWMAN_CONTENT(CameraTransitionSpeedHandler);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelSpawned();

    Platform::Ref<LensBrainReference> _lensBrain;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Platform::BlendSettings> _defaultSettings;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
};

} // namespace Norvane::Game
