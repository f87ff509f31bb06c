/*
 * Turns arrow hits, TakeDamage calls and explosions into an enemy's death. Arrow hits come through
 * RagdollCollisionHandler's onCollision while this component is enabled and wear down the health,
 * by an amount that depends on the neck height; the other two go straight to Die. Die stops the
 * IStoppable components on the object, greys the body, and then tells the combo system and the
 * kill channel. The push on the head and the report to the event watch run later, in routines that
 * outlast the call.
 */
#include "enemies/EnemyDamageHandler.h"

#include "core/GameEventWatch.h"
#include "core/IStoppable.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/Shader.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Enemy {

using Systems::Utility::Log;

void EnemyDamageHandler::DescribeContent(Platform::TypeBuilder<EnemyDamageHandler>& t) {
    t.Field("_neck", &EnemyDamageHandler::_neck);
    t.Field("_head", &EnemyDamageHandler::_head);
    t.Field("_middle", &EnemyDamageHandler::_middle);
    t.Field("_timeScalingSystem", &EnemyDamageHandler::_timeScalingSystem);
    t.Field("_bloodParticles", &EnemyDamageHandler::_bloodParticles);
    t.Field("_comboSystem", &EnemyDamageHandler::_comboSystem);
    t.Field("_health", &EnemyDamageHandler::_health);
    t.Field("_onEnemyKill", &EnemyDamageHandler::_onEnemyKill);
    t.Field("_skinnedMeshRenderer", &EnemyDamageHandler::_skinnedMeshRenderer);
    t.Method("TakeDamage", &EnemyDamageHandler::TakeDamage);
}

int EnemyDamageHandler::Saturation() {
    static const int id = Platform::Shader::PropertyToID("_Saturation");
    return id;
}

void EnemyDamageHandler::Awake() {
    _ragdollCollision = GetComponent<RagdollCollisionHandler>();
    _animator = GetComponentInChildren<Platform::Animator>(true);
    _rigidbody = GetComponent<Platform::Rigidbody>();
    _collider = GetComponent<Platform::Collider>();
}

void EnemyDamageHandler::OnEnable() {
    if (RagdollCollisionHandler* h = _ragdollCollision.Get())
        h->onCollision += Action<Platform::Transform*>::Of(this, &EnemyDamageHandler::OnArrowHit);
}

void EnemyDamageHandler::OnDisable() {
    if (RagdollCollisionHandler* h = _ragdollCollision.Get())
        h->onCollision -= Action<Platform::Transform*>::Of(this, &EnemyDamageHandler::OnArrowHit);
}

// Measured up from the body mesh's origin. Without a neck it is 0, so a height of 0 or more counts
// as a head shot for the combo.
float EnemyDamageHandler::neckHeight() const {
    const float base = _skinnedMeshRenderer ? _skinnedMeshRenderer->transform().position().y : 0.0f;
    return _neck ? _neck->transform().position().y - base : 0.0f;
}

// height is a world y here, while Die takes one measured from the mesh. A missing head or middle
// falls back to the enemy's own position.
Platform::Vector3 EnemyDamageHandler::GetHitPoint(float height) const {
    const Platform::SceneObject* neck = _neck.Get();
    const Platform::SceneObject* chosen =
        neck && height >= neck->transform().position().y ? _head.Get() : _middle.Get();
    return chosen ? chosen->transform().position() : transform().position();
}

void EnemyDamageHandler::SpawnBlood(const Platform::Vector3& at) const {
    if (const Platform::SceneObject* blood = _bloodParticles.Get())
        // Under the enemy's parent, so the level takes the splashes with it.
        sceneObject().scene().Instantiate(*blood, at, Platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                          transform().parent());
}

void EnemyDamageHandler::OnArrowHit(Platform::Transform* arrow) {
    if (_isDead || !arrow || !arrow->sceneObject().CompareTag("Arrow")) return;
    SpawnBlood(arrow->position());
    // A negative result means there is no such layer; the arrow then keeps its own.
    if (const int layer = Platform::Layers::NameToLayer("Target"); layer >= 0)
        arrow->sceneObject().SetLayer(layer);
    const float base = _skinnedMeshRenderer ? _skinnedMeshRenderer->transform().position().y : 0.0f;
    // Both heights from the body mesh's origin, so an enemy on a roof is hit as one on the road.
    const float height = arrow->position().y - base;
    // With the mesh at y 10 and the neck at 11.5, neckHeight is 1.5; an arrow at 11.6 has height
    // 1.6 and costs HeadHitCost, one at 11 costs BodyHitCost.
    _health -= height > neckHeight() ? HeadHitCost : BodyHitCost;
    if (_health <= 0.0f) Die(height, ArrowPush);
}

// Kills outright, whatever health is left. A height of 1 lies below a neck 1.5 up, so there it
// counts as a body hit.
void EnemyDamageHandler::TakeDamage() {
    SpawnBlood(transform().position());
    Die(1.0f, WeightPush);
}

void EnemyDamageHandler::Explode(Platform::Transform&) {
    Die(1.0f, BlastPush);
}

void EnemyDamageHandler::Die(float height, float force) {
    // Set first, so an arrow hit raised by anything below is turned away in OnArrowHit.
    _isDead = true;
    if (Platform::Collider* c = _collider.Get()) c->SetEnabled(false);
    Platform::Haptics::Impulse(Platform::HapticImpact::Heavy, DeathPulseIntensity, DeathPulseSharpness,
                               DeathPulseMilliseconds);
    if (TimeScalingSystem* system = _timeScalingSystem.Get())
        system->SlowMotion(DeathTimeScale, 0.0f);
    else
        Log::Error("no time scaling system", sceneObject().name());

    // Stopping may destroy components; each is reached through a Ref.
    std::vector<Platform::Ref<Platform::Component>> stoppables;
    // Gathered before the first Stop, since a component removed by one would change the list under
    // this loop.
    for (const auto& c : sceneObject().components())
        if (dynamic_cast<IStoppable*>(c.get())) stoppables.emplace_back(c.get());
    for (const auto& ref : stoppables)
        if (auto* s = dynamic_cast<IStoppable*>(ref.Get())) s->Stop();

    // A static member made at the first death, which is why the lambdas below use it without a
    // capture.
    if (!_mpb) _mpb = std::make_unique<Platform::MaterialPropertyBlock>();
    // On real time, as the slow motion just requested would stretch a scaled tween.
    if (Platform::SkinnedMeshRenderer* body = _skinnedMeshRenderer.Get())
        Platform::Tweens::To(
            sceneObject(), [] { return _mpb->GetFloat(Saturation()); },
            [body](float v) {
                _mpb->SetFloat(Saturation(), v);
                body->SetPropertyBlock(*_mpb);
            },
            GreyOutSaturation, GreyOutDuration)
            .SetUpdate(true)
            .SetLink(sceneObject());

    const bool headShoot = height >= neckHeight();
    if (ComboSystem* combo = _comboSystem.Get()) combo->ShowCombo(headShoot);
    if (Systems::Core::Events::SimpleEvent* kill = _onEnemyKill.Get()) kill->Invoke();

    using Systems::Core::Events::GameEventWatch;
    if (GameEventWatch::active())
        Platform::Routines::Run(ReportDeath(sceneObject().name(), headShoot),
                                Platform::Segment::RealtimeUpdate);
    Platform::Routines::Run(PushHead(Platform::Ref<EnemyDamageHandler>(this), force),
                            Platform::Segment::RealtimeUpdate);
}

// name is taken by value because the coroutine reads it two frames on, when the enemy may be gone.
Platform::Routine EnemyDamageHandler::ReportDeath(std::string name, bool headShoot) {
    // The slow motion a death starts lands at the next tween update, which may come after the
    // next frame's routines; two frames on, the line tells the time scale the death left.
    co_await Platform::NextFrame();
    co_await Platform::NextFrame();
    Systems::Core::Events::GameEventWatch::Report(
        "death", {{"name", name}, {"headShot", headShoot}, {"timeScale", Platform::Time::timeScale()}});
}

Platform::Routine EnemyDamageHandler::PushHead(Platform::Ref<EnemyDamageHandler> self, float force) {
    // Lets the rest of Die finish first; the enemy may be destroyed meanwhile, hence the check
    // after it.
    co_await Platform::NextFrame();
    if (!self) co_return;
    if (Platform::Rigidbody* rb = self->_rigidbody.Get()) rb->SetIsKinematic(true);
    // A running animator would write its pose over the movement the push gives the head.
    if (Platform::Animator* animator = self->_animator.Get()) animator->SetEnabled(false);
    Platform::SceneObject* head = self->_head.Get();
    if (!head) co_return;
    if (Platform::Rigidbody* rb = head->GetComponent<Platform::Rigidbody>()) {
        const Platform::Transform& t = head->transform();
        // Up and back along the head's own axes. The vector is about 2.24 long (the root of 5), so
        // a force of 10 gives an impulse of about 22.4.
        rb->AddForce(force * (2.0f * t.up() - t.forward()), Platform::ForceMode::Impulse);
    }
}

} // namespace Norvane::Game::Enemy
