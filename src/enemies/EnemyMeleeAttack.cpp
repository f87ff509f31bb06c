/*
 * Runs a close-range attack from noticing the player to the blow. Contact with the player's
 * collider stores the target and starts two routines side by side: one keeps the enemy turned to
 * the target, the other waits for it to come within reach and triggers the attack animation. The
 * damage is dealt separately, when Attack is called, directly or through the relay. Stop and Run
 * set the flag that decides whether a new contact may start the routines.
 */
#include "enemies/EnemyMeleeAttack.h"

#include "core/IDamageable.h"
#include "platform/content/FieldCodecs.h"
#include "platform/math/Math.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;

void EnemyMeleeAttack::DescribeContent(Platform::TypeBuilder<EnemyMeleeAttack>& t) {
    t.Field("_onLevelFailed", &EnemyMeleeAttack::_onLevelFailed);
    t.Field("_triggerCollider", &EnemyMeleeAttack::_triggerCollider);
    t.Field("_minDistance", &EnemyMeleeAttack::_minDistance);
    t.Method("Attack", &EnemyMeleeAttack::Attack);
}

int EnemyMeleeAttack::Aiming() {
    static const int id = Platform::Animator::StringToHash("Aiming");
    return id;
}

void EnemyMeleeAttack::Awake() {
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

void EnemyMeleeAttack::OnEnable() {
    if (SimpleEvent* c = _onLevelFailed.Get())
        c->Subscribe(Action<>::Of(this, &EnemyMeleeAttack::OnLevelFailed));
}

void EnemyMeleeAttack::OnDisable() {
    if (SimpleEvent* c = _onLevelFailed.Get())
        c->Unsubscribe(Action<>::Of(this, &EnemyMeleeAttack::OnLevelFailed));
}

void EnemyMeleeAttack::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    Platform::Collider* detection = _triggerCollider.Get();
    // Noticing happens once: the first contact switches the detection collider off, and later ones
    // return here. With no collider assigned each contact passes, which is why the old routines
    // are killed before new ones start.
    if (detection && !detection->enabled()) return;
    if (detection) detection->SetEnabled(false);
    _target = Platform::Ref<Platform::SceneObject>(&other.sceneObject());
    if (_isDead) return;
    if (Platform::Animator* a = _animator.Get()) a->SetBool(Aiming(), true);
    const Platform::Ref<EnemyMeleeAttack> self(this);
    _lookAtRoutine.Kill();
    _lookAtRoutine = Platform::Routines::Run(LookAtTarget(self)).CancelWith(sceneObject());
    _waitToAttackRoutine.Kill();
    // Tied to the player's object, whereas the turning above is tied to the enemy's own.
    _waitToAttackRoutine = Platform::Routines::Run(WaitToAttack(self)).CancelWith(other.sceneObject());
}

Platform::Routine EnemyMeleeAttack::LookAtTarget(Platform::Ref<EnemyMeleeAttack> self) {
    while (self && self->_target) {
        Platform::Transform& t = self->transform();
        const Platform::Vector3 target = self->_target->transform().position();
        // The enemy's own height replaces the target's, so it turns without tilting: standing at
        // height 0 with the player at (3, 2, 4), it looks at (3, 0, 4).
        t.LookAt(Platform::Vector3(target.x, t.position().y, target.z));
        co_await Platform::NextFrame();
    }
}

Platform::Routine EnemyMeleeAttack::WaitToAttack(Platform::Ref<EnemyMeleeAttack> self) {
    // Both references are tested again after every frame, since either object may be gone by then.
    // The distance includes height, and a target exactly _minDistance away already counts as
    // within reach.
    while (self && self->_target &&
           Platform::Distance(self->_target->transform().position(), self->transform().position()) >
               self->_minDistance)
        co_await Platform::NextFrame();
    // The loop also ends when either object is lost, and then there is nothing to strike.
    if (!self || !self->_target) co_return;
    if (Platform::Animator* a = self->_animator.Get()) a->SetTrigger("Attack");
}

// Reach is not measured again here; a target without IDamageable is left alone.
void EnemyMeleeAttack::Attack() {
    if (Platform::SceneObject* target = _target.Get())
        if (auto* damage = target->GetComponent<IDamageable>()) damage->TakeDamage(BlowPower);
}

void EnemyMeleeAttack::Stop() {
    // Blocks new contacts from starting the routines until Run clears it.
    _isDead = true;
    _lookAtRoutine.Kill();
}

void EnemyMeleeAttack::OnLevelFailed() {
    Stop();
    if (Platform::Animator* a = _animator.Get()) a->SetBool(Aiming(), false);
}

void EnemyMeleeBlowRelay::DescribeContent(Platform::TypeBuilder<EnemyMeleeBlowRelay>& t) {
    t.Field("_attack", &EnemyMeleeBlowRelay::_attack);
    t.Method("Attack", &EnemyMeleeBlowRelay::Attack);
}

void EnemyMeleeBlowRelay::Attack() {
    if (EnemyMeleeAttack* attack = _attack.Get()) attack->Attack();
}

} // namespace Norvane::Game::Enemy
