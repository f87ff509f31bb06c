#pragma once
// What a camera shows: where it is, where it looks and how wide.
#include "platform/math/Math.h"

namespace Platform {

struct CameraPose {
    Vector3 position{0.0f};
    Quaternion rotation = QuaternionIdentity;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;

    // Position and field of view linearly, rotation by the shortest arc.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        return {LerpUnclamped(a.position, b.position, t), Slerp(a.rotation, b.rotation, t),
                Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, t)};
    }
    friend bool operator==(const CameraPose&, const CameraPose&) = default;
};

} // namespace Platform
