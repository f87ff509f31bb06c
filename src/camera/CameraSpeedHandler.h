#pragma once
// Beside CameraMovement: sets its glide speeds on request. A request with a component of -1 puts
// back the speeds the camera had when the handler was created.
#include "core/Event.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class CameraMovement;

class CameraSpeedHandler : public Platform::Component {
    BOWMAN_CONTENT(CameraSpeedHandler);

public:
    static constexpr float ResetValue = -1.0f;

    // x: units per second, y: degrees per second.
    void ChangeSpeed(const Platform::Vector2& speeds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Ref<Systems::Core::Events::Vector2Event> _onCameraSpeedChange;
    Platform::Ref<CameraMovement> _cameraMovement;
    Platform::Vector2 _defaultValues{0.0f};
};

} // namespace Norvane::Game
