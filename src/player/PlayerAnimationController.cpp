/*
 * Turns level events into animator parameters: the bool Started switches walking on and off, and
 * the float MoveSpeed scales the stride. Awake finds the animator, OnEnable and OnDisable attach
 * and detach the five channel handlers, and each handler does nothing while there is no animator.
 * Slow motion goes through EaseMoveSpeed, which owns the single tween on MoveSpeed, while a vault
 * opening sets Started again after a delay.
 */
#include "player/PlayerAnimationController.h"

#include "platform/animation/AnimationTweens.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Player {

using Systems::Core::Events::SimpleEvent;

void PlayerAnimationController::DescribeContent(Platform::TypeBuilder<PlayerAnimationController>& t) {
    t.Field("_onStart", &PlayerAnimationController::_onStart);
    t.Field("_onSlowMotionStart", &PlayerAnimationController::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &PlayerAnimationController::_onSlowMotionEnd);
    t.Field("_onVaultOpen", &PlayerAnimationController::_onVaultOpen);
    t.Field("_onStartMoving", &PlayerAnimationController::_onStartMoving);
    t.Field("_slowMotionSpeedMultiplier", &PlayerAnimationController::_slowMotionSpeedMultiplier);
    t.Field("_slowMotionTransitionTime", &PlayerAnimationController::_slowMotionTransitionTime);
}

// The name is hashed on the first call and the id is then shared by all instances.
int PlayerAnimationController::Started() {
    static const int id = Platform::Animator::StringToHash("Started");
    return id;
}

int PlayerAnimationController::MoveSpeed() {
    static const int id = Platform::Animator::StringToHash("MoveSpeed");
    return id;
}

void PlayerAnimationController::Awake() {
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

void PlayerAnimationController::OnEnable() {
    if (SimpleEvent* c = _onStart.Get())
        c->Subscribe(Action<>::Of(this, &PlayerAnimationController::OnStart));
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Subscribe(Action<>::Of(this, &PlayerAnimationController::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Subscribe(Action<>::Of(this, &PlayerAnimationController::OnSlowMotionEnd));
    if (SimpleEvent* c = _onVaultOpen.Get())
        c->Subscribe(Action<>::Of(this, &PlayerAnimationController::OnVaultOpen));
    if (SimpleEvent* c = _onStartMoving.Get())
        c->Subscribe(Action<>::Of(this, &PlayerAnimationController::OnStartMoving));
}

void PlayerAnimationController::OnDisable() {
    // Each action is built anew from the same object and method as in OnEnable, and that pair is
    // what identifies the subscription. A channel added there needs its match here.
    if (SimpleEvent* c = _onStart.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerAnimationController::OnStart));
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerAnimationController::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerAnimationController::OnSlowMotionEnd));
    if (SimpleEvent* c = _onVaultOpen.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerAnimationController::OnVaultOpen));
    if (SimpleEvent* c = _onStartMoving.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerAnimationController::OnStartMoving));
}

void PlayerAnimationController::OnStart() {
    Platform::Animator* a = _animator.Get();
    if (!a) return;
    // Play jumps straight to the turn, and Started is set in the same call, so it already holds
    // while the turn plays.
    a->Play(TurnState);
    a->SetBool(Started(), true);
}

void PlayerAnimationController::OnStartMoving() {
    if (Platform::Animator* a = _animator.Get()) a->SetBool(Started(), true);
}

void PlayerAnimationController::PauseMove() {
    if (Platform::Animator* a = _animator.Get()) a->SetBool(Started(), false);
}

void PlayerAnimationController::OnVaultOpen() {
    // A repeated event restarts the countdown: openings at 0 and 1 seconds give one resume, at 3.5
    // seconds. The routine is also tied to the scene object, and the Ref covers a component that
    // is gone by then.
    _vaultRoutine.Kill();
    _vaultRoutine =
        Platform::Routines::CallDelayed(VaultResumeDelay, [self = Platform::Ref<PlayerAnimationController>(
                                                               this)] {
            if (self) self->OnStartMoving();
        }).CancelWith(sceneObject());
}

void PlayerAnimationController::EaseMoveSpeed(float target) {
    // The running ease goes first, or two tweens would write MoveSpeed at once. The new one sets
    // out from the value reached so far, so slow motion that ends halfway through its ease turns
    // back without a jump.
    _smTransitionTime.Kill();
    Platform::Animator* a = _animator.Get();
    if (!a) return;
    const float duration = _slowMotionTransitionTime ? _slowMotionTransitionTime->Value() : 0.0f;
    _smTransitionTime = Platform::Tweens::AnimatorFloat(*a, MoveSpeed(), target, duration).SetUpdate(true);
}

void PlayerAnimationController::OnSlowMotionStart() {
    // Without a multiplier the target is 1, the normal stride, so slow motion leaves the walk as
    // it is.
    EaseMoveSpeed(_slowMotionSpeedMultiplier ? _slowMotionSpeedMultiplier->Value() : 1.0f);
}

void PlayerAnimationController::OnSlowMotionEnd() {
    EaseMoveSpeed(1.0f);
}

// Switches the whole animator off and leaves Started alone, so Resume finds the bowman walking or
// halted as before. PauseMove instead keeps the animator running and only clears Started.
void PlayerAnimationController::Pause() {
    if (Platform::Animator* a = _animator.Get()) a->SetEnabled(false);
}

void PlayerAnimationController::Resume() {
    if (Platform::Animator* a = _animator.Get()) a->SetEnabled(true);
}

} // namespace Norvane::Game::Player
