#pragma once
// Publishes one scene object to whoever holds the asset (the player, the waypoint container,
// a camera target). Reads as empty once the object is destroyed.
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

class SharedReference : public Platform::Asset {
    BOWMAN_CONTENT(SharedReference);

public:
    Platform::Ref<Platform::SceneObject> ThisSceneObject;
    MulticastAction<> onValueChanged;

    // Stores the object and notifies; writing ThisSceneObject directly does not notify.
    void SetValue(Platform::Ref<Platform::SceneObject> value);
};

} // namespace Norvane::Game
