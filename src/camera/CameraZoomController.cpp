#include "camera/CameraZoomController.h"

#include "camera/CameraMovement.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraZoomController::DescribeContent(Platform::TypeBuilder<CameraZoomController>& t) {
    t.Field("_distance", &CameraZoomController::_distance);
    t.Field("_duration", &CameraZoomController::_duration);
    t.Field("_onCameraZoom", &CameraZoomController::_onCameraZoom);
}

void CameraZoomController::Awake() {
    _cameraMovement = Platform::Ref<CameraMovement>(GetComponent<CameraMovement>());
    if (!_cameraMovement) Log::Error("no CameraMovement beside the zoom controller", sceneObject().name());
}

void CameraZoomController::OnEnable() {
    if (_onCameraZoom) _onCameraZoom->Subscribe(Action<>::Of(this, &CameraZoomController::ZoomIn));
}

void CameraZoomController::OnDisable() {
    if (_onCameraZoom) _onCameraZoom->Unsubscribe(Action<>::Of(this, &CameraZoomController::ZoomIn));
}

void CameraZoomController::ZoomIn() {
    _moveTween.Kill();
    Platform::Transform* target = _cameraMovement ? _cameraMovement->GetTargetSceneObject() : nullptr;
    if (!target) return;
    // The push is along the target's world forward, but made in its parent's space: the target
    // hangs under a walking player, and a world-space move would pin it while the player walks on.
    const Platform::Vector3 push = target->forward() * _distance;
    const Platform::Transform* parent = target->parent();
    const Platform::Vector3 localPush = parent ? parent->InverseTransformVector(push) : push;
    _moveTween = Platform::Tweens::LocalMove(*target, target->localPosition() + localPush, _duration)
                     .SetEase(Platform::Ease::InOutQuad);
}

} // namespace Norvane::Game
