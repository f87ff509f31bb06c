/*
 * Moves and turns one transform with two independent tweens, so either can finish before the
 * other.
 */
#include "camera/PointOfViewGlide.h"

#include "platform/tween/Tweens.h"

namespace Norvane::Game {

void PointOfViewGlide::Start(Platform::Transform& glided, const Platform::Transform& pointOfView,
                             float moveSpeed, float rotateSpeed) {
    Kill();
    // Speed-based means the last argument is a rate, not a duration: 10 units at speed 5 take 2
    // seconds.
    move = Platform::Tweens::LocalMove(glided, pointOfView.localPosition(), moveSpeed)
               .SetSpeedBased()
               .SetEase(Platform::Ease::Linear);
    rotate = Platform::Tweens::LocalRotate(glided, pointOfView.localEulerAngles(), rotateSpeed)
                 .SetSpeedBased()
                 .SetEase(Platform::Ease::InQuad);
}

void PointOfViewGlide::Kill() {
    move.Kill();
    rotate.Kill();
}

} // namespace Norvane::Game
