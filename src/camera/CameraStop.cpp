/*
 * Takes targets away from the virtual camera that is active at the moment of an event or a trigger
 * entry. Both components look it up through ActiveCamera on each call, so a camera that becomes
 * active later keeps its targets. Nothing here puts the old targets back.
 */
#include "camera/CameraStop.h"

#include "core/Log.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraStopOnEvent::DescribeContent(Platform::TypeBuilder<CameraStopOnEvent>& t) {
    t.Field("_event", &CameraStopOnEvent::_event);
    t.Field("_lensBrain", &CameraStopOnEvent::_lensBrain);
}
void CameraStopTrigger::DescribeContent(Platform::TypeBuilder<CameraStopTrigger>& t) {
    t.Field("_brain", &CameraStopTrigger::_brain);
}

namespace {
// The brain's active virtual camera; null while the follow camera shows or without a brain.
Platform::VirtualCamera* ActiveCamera(const Platform::Ref<LensBrainReference>& reference,
                                      const Platform::Component& from) {
    // A missing reference and a reference with no brain in it end in the same error. A brain
    // without an active virtual camera is a normal case and is not logged, so callers must test
    // the result for null.
    Platform::LensBrain* brain = reference ? reference->brain.Get() : nullptr;
    if (!brain) {
        Log::Error("no published camera brain", from.sceneObject().name());
        return nullptr;
    }
    return brain->ActiveVirtualCamera();
}
} // namespace

void CameraStopOnEvent::OnEnable() {
    if (_event) _event->Subscribe(Action<>::Of(this, &CameraStopOnEvent::Stop));
}

void CameraStopOnEvent::OnDisable() {
    if (_event) _event->Unsubscribe(Action<>::Of(this, &CameraStopOnEvent::Stop));
}

void CameraStopOnEvent::Stop() {
    if (Platform::VirtualCamera* camera = ActiveCamera(_lensBrain, *this)) camera->SetFollow(nullptr);
}

void CameraStopTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (Platform::VirtualCamera* camera = ActiveCamera(_brain, *this)) {
        // Clearing the follow target alone would leave the camera turning towards its look-at
        // target.
        camera->SetFollow(nullptr);
        camera->SetLookAt(nullptr);
    }
}

} // namespace Norvane::Game
