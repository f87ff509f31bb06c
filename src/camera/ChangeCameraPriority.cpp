/*
 * Hands the view over on the first trigger entry by an object tagged Player. Both cameras are
 * reached through shared reference assets read at that moment, so whatever fills those assets has
 * to run before the player arrives.
 */
#include "camera/ChangeCameraPriority.h"

#include "core/Log.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void ChangeCameraPriority::DescribeContent(Platform::TypeBuilder<ChangeCameraPriority>& t) {
    t.Field("_lensBrain", &ChangeCameraPriority::_lensBrain);
    t.Field("_camera", &ChangeCameraPriority::_camera);
}

Platform::VirtualCamera* ChangeCameraPriority::GetCamera() const {
    return _camera ? _camera->camera.Get() : nullptr;
}

void ChangeCameraPriority::OnTriggerEnter(Platform::Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    // Set before the camera is looked up, so an entry that finds none also uses up the trigger and
    // logs its error once.
    _triggered = true;
    Platform::VirtualCamera* wanted = GetCamera();
    if (!wanted) {
        Log::Error("no published virtual camera to hand over to", sceneObject().name());
        return;
    }
    if (Platform::LensBrain* brain = _lensBrain ? _lensBrain->brain.Get() : nullptr) {
        // Lowering comes first: if the active camera is also the wanted one, it goes to 0 and
        // still ends at 10.
        if (Platform::VirtualCamera* active = brain->ActiveVirtualCamera()) active->SetPriority(0);
    } else {
        Log::Warning("no published camera brain; raising the camera without lowering the active one",
                     sceneObject().name());
    }
    wanted->SetPriority(HandOverPriority);
}

} // namespace Norvane::Game
