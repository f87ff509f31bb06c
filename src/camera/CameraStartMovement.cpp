/*
 * On its start event, copies the object held by one shared reference into another, which moves the
 * point of view. Both references must be set, or the event is logged as an error and the point of
 * view stays.
 */
#include "camera/CameraStartMovement.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraStartMovement::DescribeContent(Platform::TypeBuilder<CameraStartMovement>& t) {
    t.Field("_cameraPoint", &CameraStartMovement::_cameraPoint);
    t.Field("_cameraPOV", &CameraStartMovement::_cameraPOV);
    t.Field("_onStart", &CameraStartMovement::_onStart);
}

void CameraStartMovement::OnEnable() {
    if (_onStart) _onStart->Subscribe(Action<>::Of(this, &CameraStartMovement::OnStart));
}

void CameraStartMovement::OnDisable() {
    if (_onStart) _onStart->Unsubscribe(Action<>::Of(this, &CameraStartMovement::OnStart));
}

void CameraStartMovement::OnStart() {
    if (!_cameraPOV || !_cameraPoint) {
        Log::Error("the level start needs _cameraPoint and _cameraPOV", sceneObject().name());
        return;
    }
    // The object is read when the event fires, so _cameraPoint has to be filled before then.
    _cameraPOV->SetValue(_cameraPoint->ThisSceneObject);
}

} // namespace Norvane::Game
