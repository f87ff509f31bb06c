#pragma once
// Beside CameraMovement: on its channel, pushes the camera target forwards along its own view.
// The push stays until the next point-of-view change or level spawn replaces the offset.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game {

class CameraMovement;

class CameraZoomController : public Platform::Component {
    BOWMAN_CONTENT(CameraZoomController);

public:
    void ZoomIn();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // World units, over seconds of game time.
    float _distance = 1.0f;
    float _duration = 0.5f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onCameraZoom;
    Platform::Tween _moveTween;
    Platform::Ref<CameraMovement> _cameraMovement;
};

} // namespace Norvane::Game
