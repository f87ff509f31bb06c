/*
 * Sends its fixed pair of speeds over an event channel when an object tagged "Player" enters.
 * Leaving the volume sends nothing, so going back to the defaults takes another request, such as a
 * trigger whose _value is (-1, -1).
 */
#include "camera/CameraSpeedTrigger.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraSpeedTrigger::DescribeContent(Platform::TypeBuilder<CameraSpeedTrigger>& t) {
    t.Field("_value", &CameraSpeedTrigger::_value);
    t.Field("_onCameraSpeedChange", &CameraSpeedTrigger::_onCameraSpeedChange);
}

void CameraSpeedTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (_onCameraSpeedChange)
        _onCameraSpeedChange->Invoke(_value);
    else
        Log::Error("no camera speed channel to raise", sceneObject().name());
}

} // namespace Norvane::Game
