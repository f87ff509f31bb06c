/*
 * Runs an attack as a chain of cancellable routines. A trigger stores the target and starts the
 * turning, then StartShooting starts two independent timers, one for the alert and one for aiming;
 * the aiming timer starts the repeating shot loop. The alert, aiming and shot timers run on real
 * time, and Pause and Resume act on these three while the turning goes on. Stop kills all four
 * routines and tells the bullets through _onDie; Run clears the death flag and starts the timers
 * again.
 */
#include "enemies/EnemyShooting.h"

#include "enemies/Bullet.h"
#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;

void EnemyShooting::DescribeContent(Platform::TypeBuilder<EnemyShooting>& t) {
    t.Field("_shootingAlert", &EnemyShooting::_shootingAlert);
    t.Field("_bulletTemplate", &EnemyShooting::_bulletTemplate);
    t.Field("_bulletOrigin", &EnemyShooting::_bulletOrigin);
    t.Field("_head", &EnemyShooting::_head);
    t.Field("_triggerCollider", &EnemyShooting::_triggerCollider);
    t.Field("_shootDelay", &EnemyShooting::_shootDelay);
    t.Field("_animationStartDelay", &EnemyShooting::_animationStartDelay);
    t.Field("_lockRotation", &EnemyShooting::_lockRotation);
    t.Field("_onLevelFailed", &EnemyShooting::_onLevelFailed);
    t.Method("GetReferences", &EnemyShooting::GetReferences);
}

// The hash is computed on the first call and kept for later ones, rather than during static
// initialisation.
int EnemyShooting::Aiming() {
    static const int id = Platform::Animator::StringToHash("Aiming");
    return id;
}

void EnemyShooting::Awake() {
    _animator = GetComponentInChildren<Platform::Animator>(true);
    // A head assigned in the content wins; the search by bone name is a fallback.
    if (!_head) GetReferences();
}

// Clears _head first, because the visitor's return value depends on it: true while nothing is
// found, false from the first match on. If no object has that name, _head stays empty and
// ShowAlert does nothing.
void EnemyShooting::GetReferences() {
    _head = {};
    sceneObject().VisitTree(true, [&](const Platform::SceneObject& o) {
        if (o.name() == HeadBone)
            _head = Platform::Ref<Platform::SceneObject>(const_cast<Platform::SceneObject*>(&o));
        return !_head;
    });
}

void EnemyShooting::OnEnable() {
    // A failed level pauses the attack instead of stopping it, so the timers keep their progress
    // and _isDead is unchanged.
    if (SimpleEvent* c = _onLevelFailed.Get()) c->Subscribe(Action<>::Of(this, &EnemyShooting::Pause));
}

void EnemyShooting::OnDisable() {
    if (SimpleEvent* c = _onLevelFailed.Get()) c->Unsubscribe(Action<>::Of(this, &EnemyShooting::Pause));
}

void EnemyShooting::OnTriggerEnter(Platform::Collider& other) {
    // Only the detection volume notices the player, not the limbs' colliders.
    if (!other.sceneObject().CompareTag("Player")) return;
    const Platform::Collider* detection = _triggerCollider.Get();
    // A disabled detection collider means the attack has already been triggered, so further
    // entries are dropped. With no collider assigned, each entry of the player passes and restarts
    // the attack.
    if (detection && !detection->enabled()) return;
    TriggerShooting(other.sceneObject());
}

// The detection volume is switched off and the target stored even for a dead enemy, so a later Run
// has something to shoot at. Callers other than OnTriggerEnter can start the attack directly,
// without the tag and detection checks.
void EnemyShooting::TriggerShooting(Platform::SceneObject& other) {
    if (Platform::Collider* c = _triggerCollider.Get()) c->SetEnabled(false);
    _target = Platform::Ref<Platform::SceneObject>(&other);
    if (_isDead) return;
    if (!_lockRotation) {
        _lookAtRoutine.Kill();
        _lookAtRoutine = Platform::Routines::Run(LookAtTarget(Platform::Ref<EnemyShooting>(this)))
                             .CancelWith(sceneObject());
    }
    StartShooting();
}

Platform::Routine EnemyShooting::LookAtTarget(Platform::Ref<EnemyShooting> self) {
    while (self && self->_target) {
        Platform::Transform& t = self->transform();
        const Platform::Vector3 target = self->_target->transform().position();
        // The target's height is replaced by the enemy's own, so the enemy turns without tilting.
        // From height 0, a target at (3, 2, 4) is looked at as (3, 0, 4).
        t.LookAt(Platform::Vector3(target.x, t.position().y, target.z));
        co_await Platform::NextFrame();
    }
}

// Kills pending timers first, so a repeated start does not leave two sets running. Both delays
// count from this moment.
void EnemyShooting::StartShooting() {
    if (_isDead) return;
    _animationDelayRoutine.Kill();
    _alertRoutine.Kill();
    const Platform::Ref<EnemyShooting> self(this);
    // The first shot falls _animationStartDelay + _shootDelay after the start, while the alert is
    // timed from _shootDelay alone. With _shootDelay 3 and a draw of 0.4 the alert comes at 3 -
    // 1.1 - 0.4 = 1.5 seconds; with _shootDelay 1 the result is negative and is clamped to 0.
    const float alertDelay = std::max(0.0f, _shootDelay - AlertLead - Platform::Random::Range(0.0f, 1.0f));
    _alertRoutine = Platform::Routines::CallDelayed(
                        alertDelay,
                        [self] {
                            if (self) self->ShowAlert();
                        },
                        Platform::Segment::RealtimeUpdate)
                        .CancelWith(sceneObject());
    _animationDelayRoutine = Platform::Routines::CallDelayed(
                                 _animationStartDelay,
                                 [self] {
                                     if (self) self->StartAiming();
                                 },
                                 Platform::Segment::RealtimeUpdate)
                                 .CancelWith(sceneObject());
}

void EnemyShooting::ShowAlert() {
    const Platform::SceneObject* alert = _shootingAlert.Get();
    const Platform::SceneObject* head = _head.Get();
    if (!alert || !head) return;
    // Destroys the previous marker, so a restarted attack shows one at a time. The new one is a
    // child of the enemy and moves with it.
    if (Platform::SceneObject* old = _alertInstance.Get()) old->scene().Destroy(*old);
    _alertInstance = Platform::Ref<Platform::SceneObject>(&sceneObject().scene().Instantiate(
        *alert, head->transform().position() + AlertHeight * Platform::Vectors::up,
        Platform::QuaternionIdentity, &transform()));
}

// Replaces a running shot loop instead of adding a second, which would double the rate of fire.
void EnemyShooting::StartAiming() {
    if (Platform::Animator* a = _animator.Get()) a->SetBool(Aiming(), true);
    _shootingRoutine.Kill();
    _shootingRoutine = Platform::Routines::Run(ShootEvery(Platform::Ref<EnemyShooting>(this), _shootDelay),
                                               Platform::Segment::RealtimeUpdate)
                           .CancelWith(sceneObject());
}

// Waits before the first shot, so aiming lasts a full period. The period is a copy taken when
// aiming starts, so later changes to _shootDelay take effect at the next StartAiming. The enemy
// may vanish during the wait, hence the second test of self.
Platform::Routine EnemyShooting::ShootEvery(Platform::Ref<EnemyShooting> self, float period) {
    while (self) {
        co_await Platform::Wait(period);
        if (!self) co_return;
        self->Shoot();
    }
}

void EnemyShooting::Shoot() {
    const Platform::SceneObject* templ = _bulletTemplate.Get();
    const Platform::SceneObject* origin = _bulletOrigin.Get();
    Platform::SceneObject* target = _target.Get();
    // A missing template, origin or target skips this shot; the loop carries on and tries again
    // next period.
    if (!templ || !origin || !target) return;
    // Under the level, not the shooter: a bullet outlives its shooter but not the level.
    Platform::Transform* level = transform().parent() ? &transform().root() : nullptr;
    Platform::SceneObject& bullet = sceneObject().scene().Instantiate(*templ, origin->transform().position(),
                                                                      origin->transform().rotation(), level);
    if (Bullet* b = bullet.GetComponent<Bullet>()) {
        b->Move(*target);
        // Each bullet adds its own handler, which is how Stop reaches the bullets already fired.
        _onDie += Action<>::Of(b, &Bullet::AbortTarget);
    }
}

// The handlers are invoked before they are cleared; clearing them keeps a later Run and Stop from
// calling these bullets again. Killing the routines matters because the shot loop does not test
// _isDead itself.
void EnemyShooting::Stop() {
    _isDead = true;
    _onDie.Invoke();
    _onDie.Clear();
    if (Platform::SceneObject* alert = _alertInstance.Get()) alert->scene().Destroy(*alert);
    _lookAtRoutine.Kill();
    _shootingRoutine.Kill();
    _animationDelayRoutine.Kill();
    _alertRoutine.Kill();
}

void EnemyShooting::Run() {
    _isDead = false;
    StartShooting();
}

// Pausing the aiming delay also holds back the shot loop, which does not exist until that delay
// ends.
void EnemyShooting::Pause() {
    _animationDelayRoutine.Pause();
    _shootingRoutine.Pause();
    _alertRoutine.Pause();
}

void EnemyShooting::Resume() {
    // Handles that were not started, have finished or are not paused are skipped, so Resume
    // without an earlier Pause changes nothing.
    for (Platform::RoutineHandle* h : {&_animationDelayRoutine, &_shootingRoutine, &_alertRoutine})
        if (h->IsRunning() && h->IsPaused()) h->Resume();
}

} // namespace Norvane::Game::Enemy
