/*
 * Breaks a shield once and hands the enemy back to its damage handler. An arrow and an explosion
 * both raise onDestroy first and then call Break, which sets _activated, the flag that turns later
 * hits away. The controller listens to onDestroy, so damage is enabled and the shield is detached
 * from the enemy before any piece is pushed.
 */
#include "enemies/EnemyShield.h"

#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

void EnemyShield::DescribeContent(Platform::TypeBuilder<EnemyShield>&) {}

void EnemyShield::Awake() {
    _shatter = GetComponent<Platform::Shatter>();
    // With several trigger colliders the last one found is kept, and Break switches off that one;
    // with none, _collider stays empty.
    for (Platform::Collider* c : GetComponents<Platform::Collider>())
        if (c->isTrigger()) _collider = c;
}

void EnemyShield::OnTriggerEnter(Platform::Collider& other) {
    if (_activated || !other.sceneObject().CompareTag("Arrow")) return;
    // Copied before the arrow is destroyed, since Break needs the point of impact afterwards.
    const Platform::Vector3 at = other.transform().position();
    onDestroy.Invoke();
    sceneObject().scene().Destroy(other.sceneObject());
    Break(at);
}

void EnemyShield::Explode(Platform::Transform& origin) {
    // Broken once: a second blast finds only loose pieces.
    if (_activated) return;
    onDestroy.Invoke();
    Break(origin.position());
}

// Initialize comes before the search for bodies, so that bodies present after it are included,
// inactive ones too. Each body gets the push at once and gravity PieceFallDelay later.
void EnemyShield::Break(const Platform::Vector3& at) {
    _activated = true;
    if (Platform::Shatter* s = _shatter.Get()) s->Initialize();
    if (Platform::Collider* c = _collider.Get()) c->SetEnabled(false);
    _rbs.clear();
    for (Platform::Rigidbody* rb : GetComponentsInChildren<Platform::Rigidbody>(true)) {
        _rbs.emplace_back(rb);
        rb->AddExplosionForce(BreakForce, at, BreakRadius);
        // The Ref and CancelWith both cover a piece destroyed during the delay, and each piece has
        // its own call, so losing one leaves the others falling.
        Platform::Routines::CallDelayed(PieceFallDelay, [piece = Platform::Ref<Platform::Rigidbody>(rb)] {
            if (Platform::Rigidbody* p = piece.Get()) p->SetUseGravity(true);
        }).CancelWith(rb->sceneObject());
    }
}

void EnemyShieldController::DescribeContent(Platform::TypeBuilder<EnemyShieldController>& t) {
    t.Field("_enemyShield", &EnemyShieldController::_enemyShield);
}

void EnemyShieldController::Awake() {
    _enemyDamageHandler = GetComponent<EnemyDamageHandler>();
    if (EnemyDamageHandler* d = _enemyDamageHandler.Get()) d->SetEnabled(false);
}

void EnemyShieldController::OnEnable() {
    if (EnemyShield* s = _enemyShield.Get())
        s->onDestroy += Action<>::Of(this, &EnemyShieldController::OnShieldDestroyed);
}

void EnemyShieldController::OnDisable() {
    if (EnemyShield* s = _enemyShield.Get())
        s->onDestroy -= Action<>::Of(this, &EnemyShieldController::OnShieldDestroyed);
}

void EnemyShieldController::OnShieldDestroyed() {
    if (EnemyDamageHandler* d = _enemyDamageHandler.Get()) d->SetEnabled(true);
    // Moves the shield up to the enemy's own parent, so its pieces no longer follow the enemy's
    // movement; with no parent it goes to the top of the scene.
    if (EnemyShield* s = _enemyShield.Get()) s->transform().SetParent(transform().parent(), true);
}

} // namespace Norvane::Game::Enemy
