/*
 * Takes bullets and blows, subtracts their cost from the health and runs the death sequence once.
 * Both physics callbacks lead to OnBullet, which drops a repeated bullet, spawns blood and
 * destroys the bullet before Hurt lowers the health; TakeDamage goes to Hurt directly. Hurt calls
 * Die at zero or below, and the flag set there turns later damage away.
 */
#include "player/PlayerDamageHandler.h"

#include "core/GameEventWatch.h"
#include "core/IStoppable.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

#include <vector>

namespace Norvane::Game::Player {

void PlayerDamageHandler::DescribeContent(Platform::TypeBuilder<PlayerDamageHandler>& t) {
    t.Field("_bloodParticles", &PlayerDamageHandler::_bloodParticles);
    t.Field("_health", &PlayerDamageHandler::_health);
    t.Field("_onLevelFailed", &PlayerDamageHandler::_onLevelFailed);
    t.Field("_onPlayerDie", &PlayerDamageHandler::_onPlayerDie);
    t.Field("_feet", &PlayerDamageHandler::_feet);
}

int PlayerDamageHandler::IsDead() {
    static const int id = Platform::Animator::StringToHash("IsDead");
    return id;
}

void PlayerDamageHandler::Awake() {
    _rigidbody = GetComponent<Platform::Rigidbody>();
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

void PlayerDamageHandler::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::SceneObject* other = collision.sceneObject();
    if (!other || !other->CompareTag("Bullet")) return;
    // A collision may list no contacts, and front() on an empty vector is undefined, so the
    // bullet's own position is used then.
    OnBullet(*other,
             collision.contacts.empty() ? other->transform().position() : collision.contacts.front().point);
}

void PlayerDamageHandler::OnTriggerEnter(Platform::Collider& other) {
    Platform::SceneObject& bullet = other.sceneObject();
    if (bullet.CompareTag("Bullet")) OnBullet(bullet, bullet.transform().position());
}

void PlayerDamageHandler::OnBullet(Platform::SceneObject& bullet, const Platform::Vector3& at) {
    // The body volume and the feet may both meet a bullet before its destruction at the frame's end.
    if (_lastBullet.Get() == &bullet) return;
    _lastBullet = Platform::Ref<Platform::SceneObject>(&bullet);
    if (const Platform::SceneObject* blood = _bloodParticles.Get())
        // Under the player's parent, so the level takes the splashes with it.
        sceneObject().scene().Instantiate(*blood, at, Platform::QuaternionIdentity, transform().parent());
    bullet.scene().Destroy(bullet);
    // A bullet that reaches a dead player still splashes and is destroyed; only the damage is
    // skipped.
    if (!_isDead) Hurt(BulletCost, "bullet");
}

void PlayerDamageHandler::TakeDamage(float power) {
    if (!_isDead) Hurt(power, "blow");
}

// Callers test _isDead first, as this doesn't. Zero counts as dead: with the default health of 1,
// one bullet costing 1 leaves 0 and leads to Die.
void PlayerDamageHandler::Hurt(float cost, const char* by) {
    _health -= cost;
    using Systems::Core::Events::GameEventWatch;
    if (GameEventWatch::active()) GameEventWatch::Report("playerHit", {{"by", by}, {"health", _health}});
    if (_health <= 0.0f) Die();
}

void PlayerDamageHandler::Die() {
    // Set before anything else, so that damage dealt from a Stop or a death listener can't start
    // Die again.
    _isDead = true;
    // Stopping may destroy components; each is reached through a Ref.
    std::vector<Platform::Ref<Platform::Component>> stoppables;
    for (const auto& c : sceneObject().components())
        if (dynamic_cast<IStoppable*>(c.get())) stoppables.emplace_back(c.get());
    for (const auto& ref : stoppables)
        if (auto* s = dynamic_cast<IStoppable*>(ref.Get())) s->Stop();

    if (Platform::SceneObject* feet = _feet.Get())
        for (Platform::Collider* c : feet->GetComponents<Platform::Collider>())
            c->SetEnabled(true);
    Platform::Transform& t = transform();
    if (Platform::Rigidbody* rb = _rigidbody.Get()) {
        rb->SetDrag(0.0f);
        // Keeps the heading and clears the tilt: angles of (20, 135, 5) become (0, 135, 0). The
        // rotation is frozen only afterwards, so he falls in this upright pose.
        t.SetEulerAngles({0.0f, t.eulerAngles().y, 0.0f});
        rb->SetConstraints(Platform::RigidbodyConstraints::FreezeRotation);
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
    } else {
        t.SetEulerAngles({0.0f, t.eulerAngles().y, 0.0f});
    }
    if (Platform::Animator* a = _animator.Get()) a->SetBool(IsDead(), true);

    if (Systems::Core::Events::SimpleEvent* die = _onPlayerDie.Get()) die->Invoke();
    // The death channel has already fired; the failure follows after FailDelay. The channel is
    // looked up when the delay ends, and nothing fires if this component is gone by then.
    _failRoutine =
        Platform::Routines::CallDelayed(FailDelay, [self = Platform::Ref<PlayerDamageHandler>(this)] {
            if (!self) return;
            if (auto* failed = self->_onLevelFailed.Get()) failed->Invoke();
        }).CancelWith(sceneObject());
}

} // namespace Norvane::Game::Player
