/*
 * Moves a door with one tween at a time. The player's first entry starts a relative slide, and a
 * level-complete event, when enabled, sends the door back to the position recorded in Awake. Both
 * moves run on real time and are linked to the door's object.
 */
#include "environment/SlidingDoorAnimation.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void SlidingDoorAnimation::DescribeContent(TypeBuilder<SlidingDoorAnimation>& t) {
    t.Field("_distance", &SlidingDoorAnimation::_distance);
    t.Field("_duration", &SlidingDoorAnimation::_duration);
    t.Field("_direction", &SlidingDoorAnimation::_direction);
    t.Field("_closeOnLevelComplete", &SlidingDoorAnimation::_closeOnLevelComplete);
    t.Field("_onLevelComplete", &SlidingDoorAnimation::_onLevelComplete);
}

void SlidingDoorAnimation::Awake() {
    // Taken before any slide, since Close needs the shut position as an absolute target.
    _startPosition = transform().position();
}

void SlidingDoorAnimation::OnEnable() {
    if (_closeOnLevelComplete && _onLevelComplete)
        _onLevelComplete->Subscribe(Action<>::Of<&SlidingDoorAnimation::Close>(this));
}

void SlidingDoorAnimation::OnDisable() {
    if (_closeOnLevelComplete && _onLevelComplete)
        _onLevelComplete->Unsubscribe(Action<>::Of<&SlidingDoorAnimation::Close>(this));
}

void SlidingDoorAnimation::OnTriggerEnter(Collider& other) {
    if (_opened || !other.sceneObject().CompareTag("Player")) return;
    _opened = true;
    // The offset is direction times distance: (1, 0, 0) and 2 give 2 m along x, while a direction
    // of length 2 would double the travel.
    _moveTween = Tweens::Move(transform(), _direction * _distance, _duration)
                     .SetRelative()
                     .SetUpdate(true)
                     .SetLink(sceneObject());
}

void SlidingDoorAnimation::Close() {
    // Stops a slide still in progress, which would otherwise pull against the closing one.
    // `_opened` stays set, so later entries do nothing.
    _moveTween.Kill();
    _moveTween = Tweens::Move(transform(), _startPosition, _duration).SetUpdate(true).SetLink(sceneObject());
}

} // namespace Norvane::Game::Environment
