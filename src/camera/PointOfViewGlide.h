#pragma once
// The glide both the follow camera and the virtual cameras' targets make when the point of view
// changes: to the point of view's local pose, speed-based on game time, position linearly and
// rotation by the shortest way, easing in.
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game {

struct PointOfViewGlide {
    Platform::Tween move;
    Platform::Tween rotate;

    // Kills a running glide first. Speeds in units and degrees per second.
    void Start(Platform::Transform& glided, const Platform::Transform& pointOfView, float moveSpeed,
               float rotateSpeed);
    void Kill();
};

} // namespace Norvane::Game
