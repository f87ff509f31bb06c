#pragma once
// One entry of the level catalogue (global: content and the UI name it plainly).
#include "platform/cameras/BlendSettings.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

class Level {
    BOWMAN_CONTENT(Level);

public:
    // The level's scene content (a template's root), copied under the level parent on every
    // spawn. Content key "template".
    Platform::Ref<Platform::SceneObject> template_;
    // The level brings its own camera blends: cameraTransitionsSettings.
    bool customCameraTransitions = false;
    bool heistLevel = false;
    // Money at stake in a heist level.
    float heistAmount = 0.0f;
    // Used when customCameraTransitions is set.
    Platform::Ref<Platform::BlendSettings> cameraTransitionsSettings;
};
