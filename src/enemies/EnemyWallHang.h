#pragma once
// An enemy that the first arrow to strike it carries off and pins to the wall it flies into:
// its limbs let arrows through, the struck limb is hinged to the arrow, and the body falls
// back under gravity to hang from it once the arrow stops.
#include "enemies/EnemyRagdollActivator.h"
#include "enemies/RagdollCollisionHandler.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyWallHang : public Platform::Component {
    BOWMAN_CONTENT(EnemyWallHang);

public:
    // Along the arrow, so the limb hangs a little behind its tip.
    static constexpr float AnchorOffset = 0.3f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool used() const { return _used; }

private:
    void OnHit(Platform::Transform* limb, Platform::Transform* arrow);
    void OnCarried(Platform::Transform* arrow);
    void Hang();

    Platform::Ref<RagdollCollisionHandler> _ragdollCollisionHandler;
    Platform::Ref<EnemyRagdollActivator> _enemyRagdollActivator;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
    bool _used = false;
    Platform::RoutineHandle _move;
    Platform::Ref<Platform::Rigidbody> _hangPart;
};

} // namespace Norvane::Game::Enemy
