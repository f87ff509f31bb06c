/*
 * Holds three independent components. One switches an animator flag some time after an alarm
 * event, one lights an outline when the player enters its trigger and puts it out on Stop, and one
 * gives a mesh a random blend shape weight at start. They share no state.
 */
#include "enemies/EnemyReactions.h"

#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;

const int AlarmedEnemy::Alarmed = Platform::Animator::StringToHash("Alarmed");

void AlarmedEnemy::DescribeContent(Platform::TypeBuilder<AlarmedEnemy>& t) {
    t.Field("_onAlarmStarted", &AlarmedEnemy::_onAlarmStarted);
    t.Field("_delay", &AlarmedEnemy::_delay);
}

void AlarmedEnemy::Awake() {
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

void AlarmedEnemy::OnEnable() {
    if (SimpleEvent* c = _onAlarmStarted.Get()) c->Subscribe(Action<>::Of(this, &AlarmedEnemy::OnAlarm));
}

void AlarmedEnemy::OnDisable() {
    if (SimpleEvent* c = _onAlarmStarted.Get()) c->Unsubscribe(Action<>::Of(this, &AlarmedEnemy::OnAlarm));
}

void AlarmedEnemy::OnAlarm() {
    // The callback checks its own reference because the component may be gone when the delay ends.
    // Disabling the component only drops the subscription; it does not cancel a call already
    // scheduled here. A repeated alarm schedules another call, which sets the same flag again.
    Platform::Routines::CallDelayed(_delay, [self = Platform::Ref<AlarmedEnemy>(this)] {
        if (!self) return;
        if (Platform::Animator* a = self->_animator.Get()) a->SetBool(Alarmed, true);
    }).CancelWith(sceneObject());
}

void EnemyOutlineController::DescribeContent(Platform::TypeBuilder<EnemyOutlineController>& t) {
    t.Field("_outline", &EnemyOutlineController::_outline);
}

void EnemyOutlineController::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (Platform::Outline* o = _outline.Get()) o->SetEnabled(true);
}

void EnemyOutlineController::Stop() {
    if (Platform::Outline* o = _outline.Get()) o->SetEnabled(false);
}

void BlendShapeRandomValue::DescribeContent(Platform::TypeBuilder<BlendShapeRandomValue>& t) {
    t.Field("_index", &BlendShapeRandomValue::_index);
    t.Field("_interval", &BlendShapeRandomValue::_interval);
}

int BlendShapeRandomValue::Draw(Platform::Vector2 interval) {
    // The casts drop the fractions before the draw, so an interval of (10.9, 50.7) is drawn as 10
    // to 50 and the weight is a whole number.
    return Platform::Random::Range(static_cast<int>(interval.x), static_cast<int>(interval.y));
}

void BlendShapeRandomValue::Awake() {
    _skinnedMeshRenderer = GetComponent<Platform::SkinnedMeshRenderer>();
}

// Drawn once here and not per frame, so the shape does not flicker.
void BlendShapeRandomValue::Start() {
    if (Platform::SkinnedMeshRenderer* r = _skinnedMeshRenderer.Get())
        r->SetBlendShapeWeight(_index, static_cast<float>(Draw(_interval)));
}

} // namespace Norvane::Game::Enemy
