/*
 * Turns the marker to the main camera each frame while a linked, endless tween pulses its scale.
 */
#include "enemies/EnemyShootingAlert.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Enemy {

void EnemyShootingAlert::DescribeContent(Platform::TypeBuilder<EnemyShootingAlert>&) {}

void EnemyShootingAlert::Awake() {
    _camera = Platform::Ref<Platform::Camera>(Platform::Camera::main());
}

void EnemyShootingAlert::Start() {
    // The target size comes from the x scale alone: 0.2 pulses between 0.2 and 0.3. Yoyo runs each
    // second loop backwards, so the size returns without a jump.
    Platform::Tweens::Scale(transform(), PulseScale * transform().localScale().x, PulseTime)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetUpdate(true)
        .SetLink(sceneObject());
}

void EnemyShootingAlert::Update() {
    // Looks the camera up again if the earlier one is gone; with none, the marker keeps its
    // rotation.
    if (!_camera) _camera = Platform::Ref<Platform::Camera>(Platform::Camera::main());
    if (const Platform::Camera* camera = _camera.Get()) transform().LookAt(camera->transform());
}

} // namespace Norvane::Game::Enemy
