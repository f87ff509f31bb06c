/*
 * Restarts one glide whenever the point-of-view reference changes. The component subscribes in
 * OnEnable and unsubscribes in OnDisable; in between, a change runs OnTargetChange, which looks up
 * the follow camera's target afresh. The speeds are handed over when a glide starts, so SetSpeed
 * leaves a running one as it is.
 */
#include "camera/LensController.h"

#include "camera/CameraLockTriggers.h"
#include "camera/CameraMovement.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void LensController::DescribeContent(Platform::TypeBuilder<LensController>& t) {
    t.Field("_target", &LensController::_target);
    t.Field("_cameraTarget", &LensController::_cameraTarget);
    t.Field("_moveSpeed", &LensController::_moveSpeed);
    t.Field("_rotateSpeed", &LensController::_rotateSpeed);
}

void LensController::OnEnable() {
    if (_target) _target->onValueChanged += Action<>::Of(this, &LensController::OnTargetChange);
}

void LensController::OnDisable() {
    // This new action equals the one added in OnEnable because owner and method are the same, so
    // none has to be stored.
    if (_target) _target->onValueChanged -= Action<>::Of(this, &LensController::OnTargetChange);
}

void LensController::SetSpeed(float moveSpeed, float rotateSpeed) {
    _moveSpeed = moveSpeed;
    _rotateSpeed = rotateSpeed;
}

void LensController::OnTargetChange() {
    // Killed before the checks, so a change that returns early also stops the glide toward the old
    // point of view.
    _glide.Kill();
    const CameraMovement* follow = FindCameraMovement(*this);
    Platform::Transform* followTarget = follow ? follow->GetTargetSceneObject() : nullptr;
    _targetSceneObject =
        Platform::Ref<Platform::SceneObject>(followTarget ? &followTarget->sceneObject() : nullptr);
    const Platform::SceneObject* pov = _target ? _target->ThisSceneObject.Get() : nullptr;
    if (!_targetSceneObject || !pov) return;
    Platform::SceneObject* glided = _cameraTarget.Get();
    if (!glided) {
        Log::Error("no _cameraTarget to glide", sceneObject().name());
        return;
    }
    _glide.Start(glided->transform(), pov->transform(), _moveSpeed, _rotateSpeed);
}

} // namespace Norvane::Game
