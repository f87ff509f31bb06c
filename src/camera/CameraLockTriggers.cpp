/*
 * Locks or unlocks the camera's position or rotation when the player enters a trigger. Each
 * OnTriggerEnter asks PlayerEntered, which checks the tag of the entering object and fetches the
 * CameraMovement of the main camera, and then makes its one call on the result if there is one.
 */
#include "camera/CameraLockTriggers.h"

#include "camera/CameraMovement.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraLockPosition::DescribeContent(Platform::TypeBuilder<CameraLockPosition>&) {}
void CameraUnlockPosition::DescribeContent(Platform::TypeBuilder<CameraUnlockPosition>&) {}
void CameraLockRotation::DescribeContent(Platform::TypeBuilder<CameraLockRotation>& t) {
    // The only setting among the four triggers; it is handed to LockRotation on entry.
    t.Field("_lockedAxis", &CameraLockRotation::_lockedAxis);
}
void CameraUnlockRotation::DescribeContent(Platform::TypeBuilder<CameraUnlockRotation>&) {}

CameraMovement* FindCameraMovement(const Platform::Component& trigger) {
    // Looked up at each call, so a change of main camera is picked up. A missing camera and a
    // camera without the component give the same error.
    const Platform::Camera* camera = Platform::Camera::main();
    CameraMovement* movement = camera ? camera->GetComponent<CameraMovement>() : nullptr;
    if (!movement) Log::Error("no CameraMovement on the main camera", trigger.sceneObject().name());
    return movement;
}

namespace {
CameraMovement* PlayerEntered(const Platform::Component& trigger, const Platform::Collider& other) {
    // The tag is tested first, so that other colliders passing through do not log a missing
    // CameraMovement.
    return other.sceneObject().CompareTag("Player") ? FindCameraMovement(trigger) : nullptr;
}
} // namespace

void CameraLockPosition::OnTriggerEnter(Platform::Collider& other) {
    if (CameraMovement* movement = PlayerEntered(*this, other)) movement->LockPosition();
}

void CameraUnlockPosition::OnTriggerEnter(Platform::Collider& other) {
    if (CameraMovement* movement = PlayerEntered(*this, other)) movement->UnlockPosition();
}

void CameraLockRotation::OnTriggerEnter(Platform::Collider& other) {
    if (CameraMovement* movement = PlayerEntered(*this, other)) movement->LockRotation(_lockedAxis);
}

void CameraUnlockRotation::OnTriggerEnter(Platform::Collider& other) {
    if (CameraMovement* movement = PlayerEntered(*this, other)) movement->UnlockRotation();
}

} // namespace Norvane::Game
