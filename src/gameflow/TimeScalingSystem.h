#pragma once
// The one writer of the engine's time scale and physics step length. Every transition is a
// tween on scaled game time (so it slows down with the time it slows) with the content's ease.
// While slowing, the physics step follows the time scale so physics stays smooth; a reset keeps
// the slowed step until it completes and only then restores the normal step.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game {

class TimeScalingSystem : public Platform::Asset {
    BOWMAN_CONTENT(TimeScalingSystem);

public:
    void OnEnable() override;
    void OnDisable() override;

    void SlowMotion();
    void SlowMotion(float value);
    // Any running transition stops where it stands and this one starts from the present scale.
    // A duration of 0 lands at the next tween update.
    void SlowMotion(float value, float transitionDuration);
    void Reset();
    void Reset(float transitionTime);
    // Reset(transitionTime) once `delay` seconds of scaled time have passed, unless a
    // slow-motion request or another reset comes first.
    void ResetAfter(float delay, float transitionTime);

    // The physics step at normal speed, read when the asset was loaded.
    float startFixedDeltaTime() const { return _startFixedDeltaTime; }

private:
    // Bound to the restart channel (an overload set cannot be).
    void OnRestart();

    float _slowMotionValue = 0.2f;
    float _transitionTime = 0.5f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onRestart;
    Platform::Ease _ease = Platform::DefaultEase;

    float _startFixedDeltaTime = 0.02f;
    Platform::Tween _slowMotionTween;
    Platform::RoutineHandle _pendingReset;
};

} // namespace Norvane::Game
