/*
 * Moves the engine's time scale with one tween at a time. The shorter overloads of SlowMotion and
 * Reset funnel into the fullest ones, which first kill the pending delayed reset and the running
 * tween, so the latest request wins. Both work from _startFixedDeltaTime, so OnEnable must run
 * before the first transition.
 */
#include "gameflow/TimeScalingSystem.h"

#include "platform/content/FieldCodecs.h"
#include "platform/engine/Accessibility.h"
#include "platform/routines/Routines.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Norvane::Game {

using Platform::Time;
using Systems::Core::Events::SimpleEvent;

namespace {
constexpr float MinimumStep = 1e-4f;

// Under reduced motion no change of speed is sudden: a dip at once becomes an eased one.
float EaseTime(float seconds) {
    // A longer duration passes unchanged; one below MinimumEase is stretched to it.
    return Platform::Accessibility::reducedMotion() ? std::max(seconds, Platform::Accessibility::MinimumEase)
                                                    : seconds;
}
} // namespace

void TimeScalingSystem::DescribeContent(Platform::TypeBuilder<TimeScalingSystem>& t) {
    t.Field("_slowMotionValue", &TimeScalingSystem::_slowMotionValue);
    t.Field("_transitionTime", &TimeScalingSystem::_transitionTime);
    t.Field("_onRestart", &TimeScalingSystem::_onRestart);
    t.Field("_ease", &TimeScalingSystem::_ease);
}

void TimeScalingSystem::OnEnable() {
    // Transitions overwrite the engine's value later; reading it during slow motion would make the
    // slowed step the normal one.
    _startFixedDeltaTime = Time::fixedDeltaTime();
    if (SimpleEvent* c = _onRestart.Get()) c->Subscribe(Action<>::Of(this, &TimeScalingSystem::OnRestart));
}

void TimeScalingSystem::OnDisable() {
    if (SimpleEvent* c = _onRestart.Get()) c->Unsubscribe(Action<>::Of(this, &TimeScalingSystem::OnRestart));
}

void TimeScalingSystem::OnRestart() {
    Reset();
}

void TimeScalingSystem::SlowMotion() {
    SlowMotion(_slowMotionValue, _transitionTime);
}

void TimeScalingSystem::SlowMotion(float value) {
    SlowMotion(value, _transitionTime);
}

// With a normal step of 0.02, a scale of 0.2 gives a step of 0.004; below a scale of 0.005 the
// floor of 0.0001 takes over.
void TimeScalingSystem::SlowMotion(float value, float transitionDuration) {
    _pendingReset.Kill();
    _slowMotionTween.Kill();
    // The setters touch only the process-wide clock; the tween dies with this asset.
    _slowMotionTween = Platform::Tweens::To(
                           *this, [] { return Time::timeScale(); },
                           [normalStep = _startFixedDeltaTime](float x) {
                               Time::SetTimeScale(x);
                               // A scale of 0 (or an ease overshooting below it) still needs a
                               // positive step; at that scale no step runs anyway.
                               Time::SetFixedDeltaTime(std::max(normalStep * x, MinimumStep));
                           },
                           value, EaseTime(transitionDuration))
                           .SetEase(_ease);
}

void TimeScalingSystem::Reset() {
    Reset(_transitionTime);
}

// With a normal step of 0.02, a reset from scale 0.2 leaves the step at 0.004 while the scale
// climbs to 1, then sets 0.02 in one go.
void TimeScalingSystem::Reset(float transitionTime) {
    _pendingReset.Kill();
    _slowMotionTween.Kill();
    _slowMotionTween =
        Platform::Tweens::To(
            *this, [] { return Time::timeScale(); }, [](float x) { Time::SetTimeScale(x); }, 1.0f,
            EaseTime(transitionTime))
            .SetEase(_ease)
            .OnComplete([normalStep = _startFixedDeltaTime] { Time::SetFixedDeltaTime(normalStep); });
}

// A second call replaces the first wait. The running transition is not touched until the delay is
// over, so a slowdown may finish first.
void TimeScalingSystem::ResetAfter(float delay, float transitionTime) {
    _pendingReset.Kill();
    _pendingReset = Platform::Routines::CallDelayed(
        delay,
        [self = Platform::Ref<TimeScalingSystem>(this), transitionTime] {
            if (self) self->Reset(transitionTime);
        },
        Platform::Segment::Update);
}

} // namespace Norvane::Game
