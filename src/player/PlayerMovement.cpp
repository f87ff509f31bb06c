/*
 * Moves the player along a path tween built from the waypoint positions, and answers the channels
 * that start, resume or slow it. StartMove builds the walk, so pausing and resuming have nothing
 * to act on before it. Slow motion is a second tween that changes the time scale of the first.
 * Both run on real time, so the walk slows only through that scale.
 */
#include "player/PlayerMovement.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <vector>

namespace Norvane::Game::Player {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void PlayerMovement::DescribeContent(Platform::TypeBuilder<PlayerMovement>& t) {
    t.Field("_waypoints", &PlayerMovement::_waypoints);
    t.Field("_onStart", &PlayerMovement::_onStart);
    t.Field("_onSlowMotionStart", &PlayerMovement::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &PlayerMovement::_onSlowMotionEnd);
    t.Field("_onVaultOpen", &PlayerMovement::_onVaultOpen);
    t.Field("_onStartMoving", &PlayerMovement::_onStartMoving);
    t.Field("_duration", &PlayerMovement::_duration);
    t.Field("_slowMotionMultiplier", &PlayerMovement::_slowMotionMultiplier);
    t.Field("_slowMotionTransitionTime", &PlayerMovement::_slowMotionTransitionTime);
    t.Field("_delay", &PlayerMovement::_delay);
}

void PlayerMovement::OnEnable() {
    // Each subscription needs its counterpart in OnDisable with the same method, or the channel
    // would go on calling a disabled component.
    if (SimpleEvent* c = _onStart.Get()) c->Subscribe(Action<>::Of(this, &PlayerMovement::StartMove));
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Subscribe(Action<>::Of(this, &PlayerMovement::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Subscribe(Action<>::Of(this, &PlayerMovement::OnSlowMotionEnd));
    if (SimpleEvent* c = _onVaultOpen.Get()) c->Subscribe(Action<>::Of(this, &PlayerMovement::OnVaultOpen));
    if (SimpleEvent* c = _onStartMoving.Get()) c->Subscribe(Action<>::Of(this, &PlayerMovement::ResumeMove));
}

void PlayerMovement::OnDisable() {
    if (SimpleEvent* c = _onStart.Get()) c->Unsubscribe(Action<>::Of(this, &PlayerMovement::StartMove));
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerMovement::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerMovement::OnSlowMotionEnd));
    if (SimpleEvent* c = _onVaultOpen.Get()) c->Unsubscribe(Action<>::Of(this, &PlayerMovement::OnVaultOpen));
    if (SimpleEvent* c = _onStartMoving.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerMovement::ResumeMove));
}

void PlayerMovement::StartMove() {
    // A repeated start drops the current walk first, even if the missing waypoints below mean that
    // no new one is built.
    _moveTween.Kill();
    const Platform::SceneObject* root = _waypoints ? _waypoints->ThisSceneObject.Get() : nullptr;
    if (!root) {
        Log::Error("no waypoints to walk", sceneObject().name());
        return;
    }
    std::vector<Platform::Vector3> points;
    // The root only holds the waypoints, so its own position is left out; the points keep the
    // order in which the tree is visited.
    root->VisitTree(false, [&](const Platform::SceneObject& o) {
        if (&o != root) points.push_back(o.transform().position());
        return true;
    });
    // Being speed-based, the tween takes its time from the path's length: 30 units at a _duration
    // of 6 take 5 seconds, after the wait of _delay. Linear easing keeps the pace even.
    _moveTween = Platform::Tweens::Path(transform(), points, _duration,
                                        Platform::PathOptions{LookAhead, Platform::Axis::X})
                     .SetSpeedBased()
                     .SetDelay(_delay)
                     .SetEase(Platform::Ease::Linear)
                     .SetUpdate(true);
}

void PlayerMovement::StopMove() {
    // Killed rather than paused, so that a resume still on its way from OnVaultOpen finds no walk
    // to continue.
    _moveTween.Kill();
}

void PlayerMovement::Stop() {
    StopMove();
}

void PlayerMovement::PauseMove() {
    _moveTween.Pause();
}

void PlayerMovement::ResumeMove() {
    _moveTween.Play();
}

void PlayerMovement::OnVaultOpen() {
    // Waits in real time, so slow motion doesn't stretch the pause; the Ref makes the call do
    // nothing if the component is gone by then.
    Platform::Routines::CallDelayed(
        VaultResumeDelay,
        [self = Platform::Ref<PlayerMovement>(this)] {
            if (self) self->ResumeMove();
        },
        Platform::Segment::RealtimeUpdate);
}

// Replaces any easing in progress, so two tweens never write the scale at once. The new one sets
// out from the present scale: if slow motion ends while the walk is at 0.6, it climbs from 0.6 to
// 1.
void PlayerMovement::EaseWalkTimeScale(float target) {
    _timeScaleTween.Kill();
    const float duration = _slowMotionTransitionTime ? _slowMotionTransitionTime->Value() : 0.0f;
    // Addresses whichever walk is current at each step, so a walk built meanwhile is eased too.
    _timeScaleTween = Platform::Tweens::To(
                          *this, [this] { return _moveTween.IsActive() ? _moveTween.timeScale() : 1.0f; },
                          [this](float v) { _moveTween.SetTimeScale(v); }, target, duration)
                          .SetUpdate(true);
}

void PlayerMovement::OnSlowMotionStart() {
    // The multiplier has no fallback, unlike the transition time, which counts as 0 when unset;
    // without it the walk keeps its present pace.
    if (!_slowMotionMultiplier) {
        Log::Error("no slow-motion multiplier", sceneObject().name());
        return;
    }
    EaseWalkTimeScale(_slowMotionMultiplier->Value());
}

void PlayerMovement::OnSlowMotionEnd() {
    EaseWalkTimeScale(1.0f);
}

} // namespace Norvane::Game::Player
