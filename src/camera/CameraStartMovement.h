#pragma once
// On a level object: at level start, points the follow camera at the level's first point of view.
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class CameraStartMovement : public Platform::Component {
    BOWMAN_CONTENT(CameraStartMovement);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStart();

    Platform::Ref<SharedReference> _cameraPoint;
    // The reference the cameras follow; setting it starts their glides.
    Platform::Ref<SharedReference> _cameraPOV;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStart;
};

} // namespace Norvane::Game
