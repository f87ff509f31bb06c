/*
 * Starts one endless rotation tween from the content's direction and duration.
 */
#include "environment/FanAnimation.h"

#include "platform/content/FieldCodecs.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void FanAnimation::DescribeContent(TypeBuilder<FanAnimation>& t) {
    t.Field("_direction", &FanAnimation::_direction);
    t.Field("_duration", &FanAnimation::_duration);
}

void FanAnimation::Start() {
    // The default direction (0, 0, 1) gives 360 degrees about z per loop; incremental loops with
    // linear easing join without a jump or pause.
    _rotationTween = Tweens::LocalRotate(transform(), _direction * 360.0f, _duration, RotateMode::Relative)
                         .SetLoops(-1, LoopType::Incremental)
                         .SetEase(Ease::Linear);
}

} // namespace Norvane::Game::Environment
