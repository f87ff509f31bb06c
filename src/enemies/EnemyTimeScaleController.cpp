/*
 * Turns the player's first entry into one delayed event on the slow-motion channel. The flag
 * _started is set on entry and is not reset in this code, while _dead is checked both on entry and
 * when the delay ends.
 */
#include "enemies/EnemyTimeScaleController.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

void EnemyTimeScaleController::DescribeContent(Platform::TypeBuilder<EnemyTimeScaleController>& t) {
    t.Field("_timeScalingSystem", &EnemyTimeScaleController::_timeScalingSystem);
    t.Field("_timeScaleOrigin", &EnemyTimeScaleController::_timeScaleOrigin);
    t.Field("_onSlowMotionStart", &EnemyTimeScaleController::_onSlowMotionStart);
    t.Field("_delay", &EnemyTimeScaleController::_delay);
}

void EnemyTimeScaleController::OnTriggerEnter(Platform::Collider& other) {
    if (_dead || _started || !other.sceneObject().CompareTag("Player")) return;
    // Set before the delay rather than when the event fires, so entering again while waiting
    // neither restarts the countdown nor raises a second event.
    _started = true;
    _routine.Kill();
    _routine =
        Platform::Routines::CallDelayed(_delay, [self = Platform::Ref<EnemyTimeScaleController>(this)] {
            // Stop sets a flag and leaves the call pending, so death during the delay has to be
            // caught here.
            if (!self || self->_dead) return;
            if (auto* channel = self->_onSlowMotionStart.Get()) channel->Invoke();
        }).CancelWith(sceneObject());
}

} // namespace Norvane::Game::Enemy
