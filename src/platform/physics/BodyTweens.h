#pragma once
// Tweens that move a rigid body the physics way: each value goes to MovePosition or
// MoveRotation, so the body is carried there by the physics steps that follow (pushing, pulling
// its joints, reporting what it passes) instead of being teleported. Killed silently with the
// body.
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Rigidbody;

namespace Tweens {

// World position of the body's pivot, from where it is at start.
Tween BodyMove(Rigidbody& body, const Vector3& end, float duration);
// By the shortest way.
Tween BodyRotate(Rigidbody& body, const Quaternion& end, float duration);
// Euler angles in degrees.
Tween BodyRotate(Rigidbody& body, const Vector3& euler, float duration);

} // namespace Tweens

} // namespace Platform
