/*
 * Angle measurements and quaternion construction. Directions pass through Normalized, which
 * returns zero for lengths up to 1e-5, and the builders answer that with identity instead of
 * dividing by zero. Euler and EulerAngles form a pair: the matrix terms read back in one depend on
 * the multiplication order in the other.
 */
#include "platform/math/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace Platform {

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    // From right to up is +90 about forward and -90 about back.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (n == Vectors::zero) return QuaternionIdentity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(const Vector3& d) {
    // The rightmost factor acts first, which gives the Z, X, Y order.
    return AngleAxis(d.y, Vectors::up) * AngleAxis(d.x, Vectors::right) * AngleAxis(d.z, Vectors::forward);
}

static float Wrap360(float deg) {
    float w = Mathf::Repeat(deg, 360.0f);
    // Repeat may return the length itself: -1e-6 plus 360 rounds to 360, which becomes 0 here.
    return w >= 360.0f ? 0.0f : w;
}

Vector3 EulerAngles(const Quaternion& q) {
    // With R = Ry * Rx * Rz: forward = (cx sy, -sx, cx cy), right.y = cx sz, up.y = cx cz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const Vector3 right = m[0], up = m[1], fwd = m[2];
    float x = std::asin(std::clamp(-fwd.y, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(fwd.y) < 0.9999f) {
        y = std::atan2(fwd.x, fwd.z);
        z = std::atan2(right.y, up.y);
    } else {
        // Looking straight up or down: yaw and roll share an axis, so roll is taken as zero.
        z = 0.0f;
        y = std::atan2(-right.z, right.x);
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vectors::zero) return QuaternionIdentity;
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vectors::up : Vectors::forward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    // The columns must stay in right, up, forward order with u = f x r, or the matrix is no pure
    // rotation.
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below about 0.16 degrees read as exactly zero, which makes RotateTowards finish on
    // its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vectors::zero || b == Vectors::zero) return QuaternionIdentity;
    float d = glm::dot(a, b);
    // Opposite vectors have no unique rotation axis, so a half turn about some perpendicular is
    // used; up replaces right when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = glm::cross(Vectors::right, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vectors::up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

} // namespace Platform
