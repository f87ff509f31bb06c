/*
 * Each function gives `To` the body, a getter, a setter, an end value and a duration. The lambdas
 * hold the body by reference, so they must not run after it is destroyed.
 */
#include "platform/physics/BodyTweens.h"

#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace Platform::Tweens {

Tween BodyMove(Rigidbody& body, const Vector3& end, float duration) {
    return To(
        body, [&body] { return body.position(); }, [&body](const Vector3& p) { body.MovePosition(p); }, end,
        duration);
}

Tween BodyRotate(Rigidbody& body, const Quaternion& end, float duration) {
    return To(
        body, [&body] { return body.rotation(); }, [&body](const Quaternion& q) { body.MoveRotation(q); },
        end, duration);
}

Tween BodyRotate(Rigidbody& body, const Vector3& euler, float duration) {
    // As a quaternion, 350 degrees becomes a 10 degree turn the other way.
    return BodyRotate(body, Euler(euler), duration);
}

} // namespace Platform::Tweens
