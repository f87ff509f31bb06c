/*
 * Runs one encounter from entry to follow-up. Deaths reach Count through each enemy's onDie, while
 * re-aiming hangs on the separate _onEnemyKill channel; OnTriggerEnter supplies the rotation
 * controller that aiming needs. When the count reaches zero, or an empty group is entered, Clear
 * announces it at once and schedules FollowUp for the camera and time changes. _cleared is never
 * set back, so this happens once per instance.
 */
#include "gameflow/TargetGroup.h"

#include "core/Log.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void TargetGroup::DescribeContent(Platform::TypeBuilder<TargetGroup>& t) {
    t.Field("_targets", &TargetGroup::_targets);
    t.Field("_pov", &TargetGroup::_pov);
    t.Field("_lensBrain", &TargetGroup::_lensBrain);
    t.Field("_delay", &TargetGroup::_delay);
    t.Field("_timeScalingSystem", &TargetGroup::_timeScalingSystem);
    t.Field("_onSlowMotionEnd", &TargetGroup::_onSlowMotionEnd);
    t.Field("_onEnemyKill", &TargetGroup::_onEnemyKill);
    t.Field("_onTargetGroupClear", &TargetGroup::_onTargetGroupClear);
    t.Field("_changePovOnClear", &TargetGroup::_changePovOnClear);
    t.Field("_right", &TargetGroup::_right);
}

void TargetGroup::Awake() {
    Setup();
}

// Deaths are subscribed here rather than in OnEnable, so they are counted even while the component
// is disabled.
void TargetGroup::Setup() {
    _totalTargets = static_cast<int32_t>(_targets.size());
    for (const auto& ref : _targets)
        if (EnemyController* enemy = ref.Get())
            enemy->onDie += Action<>::Of(this, &TargetGroup::Count);
        else
            Log::Warning("a target of the group is missing", sceneObject().name());
}

void TargetGroup::OnEnable() {
    if (SimpleEvent* c = _onEnemyKill.Get()) c->Subscribe(Action<>::Of(this, &TargetGroup::OnEnemyKill));
}

void TargetGroup::OnDisable() {
    if (SimpleEvent* c = _onEnemyKill.Get()) c->Unsubscribe(Action<>::Of(this, &TargetGroup::OnEnemyKill));
}

// List order decides, not distance: the first living target wins, and missing ones are passed
// over. An enemy at y = 2 gives an aim point at y = 3.5.
std::optional<TargetGroup::Aim> TargetGroup::GetPosition() const {
    for (const auto& ref : _targets)
        if (EnemyController* enemy = ref.Get(); enemy && !enemy->IsDead())
            return Aim{enemy->transform().position() + Platform::Vector3(0.0f, AimRise, 0.0f),
                       &enemy->transform()};
    return std::nullopt;
}

// Without a controller, as before the player enters, this does nothing; with no living target it
// sets no new aim.
void TargetGroup::AimPlayer() {
    Player::PlayerRotationController* rotation = _playerRotation.Get();
    if (!rotation) return;
    if (const std::optional<Aim> aim = GetPosition()) rotation->SetTarget(aim->point, aim->parent, _right);
}

void TargetGroup::OnTriggerEnter(Platform::Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    // No death will count an empty group down, so entering clears it. If kills have already
    // cleared the group, _cleared makes this call return.
    if (_totalTargets == 0) Clear();
    _triggered = true;
    if (!_playerRotation)
        _playerRotation = other.sceneObject().GetComponent<Player::PlayerRotationController>();
    AimPlayer();
}

void TargetGroup::OnEnemyKill() {
    AimPlayer();
}

void TargetGroup::Count() {
    --_totalTargets;
    if (_totalTargets == 0) Clear();
}

void TargetGroup::Clear() {
    // Entering within the delay after the last kill would otherwise clear a second time and
    // complete a second progress step.
    if (_cleared) return;
    _cleared = true;
    if (SimpleEvent* c = _onTargetGroupClear.Get()) c->Invoke();
    // Counted in scaled time, a delay of 0.5 at scale 0.2 would last 2.5 real seconds. The routine
    // is tied to the scene object and checks its reference, so a removed group gets no follow-up.
    Platform::Routines::CallDelayed(
        _delay,
        [self = Platform::Ref<TargetGroup>(this)] {
            if (self) self->FollowUp();
        },
        Platform::Segment::RealtimeUpdate)
        .CancelWith(sceneObject());
    if (Player::PlayerRotationController* rotation = _playerRotation.Get()) rotation->ResetWeight();
    // With the controller dropped, later raises of the kill channel no longer move his aim.
    _playerRotation.Reset();
}

void TargetGroup::FollowUp() {
    if (_changePovOnClear) {
        Platform::LensBrain* brain = _lensBrain ? _lensBrain->brain.Get() : nullptr;
        Platform::VirtualCamera* pov = _pov ? _pov->camera.Get() : nullptr;
        if (brain && pov) {
            // The live camera is lowered before the viewpoint is raised, so a viewpoint that is
            // already live still ends at 10 rather than 0.
            if (Platform::VirtualCamera* live = brain->ActiveVirtualCamera()) live->SetPriority(0);
            pov->SetPriority(PovPriority);
        } else {
            Log::Error("no camera brain or viewpoint to switch to", sceneObject().name());
        }
    }
    if (SimpleEvent* c = _onSlowMotionEnd.Get()) c->Invoke();
    if (TimeScalingSystem* system = _timeScalingSystem.Get()) system->Reset(0.0f);
    if (Platform::Collider* collider = GetComponent<Platform::Collider>()) collider->SetEnabled(false);
}

} // namespace Norvane::Game::Enemy
