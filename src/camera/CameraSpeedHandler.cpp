/*
 * Passes speed requests from an event channel on to the CameraMovement on the same object. Awake
 * remembers that camera's speeds, and ChangeSpeed either applies a requested pair or puts the
 * remembered one back.
 */
#include "camera/CameraSpeedHandler.h"

#include "camera/CameraMovement.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraSpeedHandler::DescribeContent(Platform::TypeBuilder<CameraSpeedHandler>& t) {
    t.Field("_onCameraSpeedChange", &CameraSpeedHandler::_onCameraSpeedChange);
}

void CameraSpeedHandler::Awake() {
    _cameraMovement = Platform::Ref<CameraMovement>(GetComponent<CameraMovement>());
    if (_cameraMovement)
        _defaultValues = _cameraMovement->GetSpeed();
    else
        Log::Error("no CameraMovement beside the camera speed handler", sceneObject().name());
}

void CameraSpeedHandler::OnEnable() {
    if (_onCameraSpeedChange)
        _onCameraSpeedChange->Subscribe(
            Action<Platform::Vector2>::Of(this, &CameraSpeedHandler::ChangeSpeed));
}

void CameraSpeedHandler::OnDisable() {
    if (_onCameraSpeedChange)
        _onCameraSpeedChange->Unsubscribe(
            Action<Platform::Vector2>::Of(this, &CameraSpeedHandler::ChangeSpeed));
}

void CameraSpeedHandler::ChangeSpeed(const Platform::Vector2& speeds) {
    CameraMovement* movement = _cameraMovement.Get();
    if (!movement) return;
    // One component equal to ResetValue resets both speeds: (-1, 120) brings back the default move
    // speed and the default rotate speed, and the 120 is dropped. Negative values other than -1
    // are passed on as they are.
    if (speeds.x == ResetValue || speeds.y == ResetValue)
        movement->SetSpeed(_defaultValues.x, _defaultValues.y);
    else
        movement->SetSpeed(speeds.x, speeds.y);
}

} // namespace Norvane::Game
