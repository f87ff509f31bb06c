/*
 * Points the shared point-of-view reference at a new object when the player enters, or when
 * SetTarget is called directly. With _changeSpeed set, it wraps that change in two speed requests.
 */
#include "camera/ChangeCameraPOV.h"

#include "camera/CameraSpeedHandler.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void ChangeCameraPOV::DescribeContent(Platform::TypeBuilder<ChangeCameraPOV>& t) {
    t.Field("_POVReference", &ChangeCameraPOV::_povReference);
    t.Field("_newTarget", &ChangeCameraPOV::_newTarget);
    t.Field("_onCameraChange", &ChangeCameraPOV::_onCameraChange);
    t.Field("_moveSpeed", &ChangeCameraPOV::_moveSpeed);
    t.Field("_rotateSpeed", &ChangeCameraPOV::_rotateSpeed);
    t.Field("_changeSpeed", &ChangeCameraPOV::_changeSpeed);
}

void ChangeCameraPOV::OnTriggerEnter(Platform::Collider& other) {
    if (other.sceneObject().CompareTag("Player")) SetTarget();
}

void ChangeCameraPOV::SetTarget() {
    if (!_povReference || !_newTarget) {
        Log::Error("a point-of-view change needs _POVReference and _newTarget", sceneObject().name());
        return;
    }
    const bool oneOff = _changeSpeed && _onCameraChange;
    if (_changeSpeed && !_onCameraChange)
        Log::Warning("no camera speed channel; the glide keeps the speeds in force", sceneObject().name());
    // The order matters: a glide takes its speeds when it starts, so the request must come before
    // SetValue and the reset after it.
    if (oneOff) _onCameraChange->Invoke({_moveSpeed, _rotateSpeed});
    _povReference->SetValue(_newTarget->ThisSceneObject);
    // The reset asks for the handler's defaults, not the speeds in force before: with defaults of
    // 5 and 90, an earlier request for 8 and 120 is gone afterwards.
    if (oneOff) _onCameraChange->Invoke({CameraSpeedHandler::ResetValue, CameraSpeedHandler::ResetValue});
}

} // namespace Norvane::Game
