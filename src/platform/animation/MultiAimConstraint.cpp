/*
 * Computes the local rotation that points a bone's chosen axis at a target, and lists the fields
 * that content may set. AimedLocalRotation works in world space: it maps the bone's aim and up
 * axes onto the wanted directions, or takes the shortest turn when no up direction is usable, then
 * goes back through the parent's inverse. It changes no object; RigBuilder blends the result and
 * writes it.
 */
#include "platform/animation/MultiAimConstraint.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace Platform {

void WeightedTransform::DescribeContent(TypeBuilder<WeightedTransform>& t) {
    t.Field("transform", &WeightedTransform::transform);
    t.Field("weight", &WeightedTransform::weight);
}

void MultiAimConstraint::DescribeContent(TypeBuilder<MultiAimConstraint>& t) {
    t.Field("weight", &MultiAimConstraint::weight);
    t.Field("constrainedObject", &MultiAimConstraint::constrainedObject);
    t.Field("aimAxis", &MultiAimConstraint::aimAxis);
    t.Field("upAxis", &MultiAimConstraint::upAxis);
    t.Field("sourceObjects", &MultiAimConstraint::sourceObjects);
    t.Field("offset", &MultiAimConstraint::offset);
}

WeightedTransform::WeightedTransform(Transform* t, float w)
    : transform(t ? &t->sceneObject() : nullptr), weight(w) {}

Vector3 AxisVector(AimAxis axis) {
    switch (axis) {
    case AimAxis::X:
        return Vectors::right;
    case AimAxis::XNegative:
        return Vectors::left;
    case AimAxis::Y:
        return Vectors::up;
    case AimAxis::YNegative:
        return Vectors::down;
    case AimAxis::Z:
        return Vectors::forward;
    case AimAxis::ZNegative:
        return Vectors::back;
    }
    return Vectors::forward;
}

namespace {
// The rotation taking the orthonormal frame (a, u, a × u) to (d, v, d × v).
Quaternion FrameToFrame(const Vector3& a, const Vector3& u, const Vector3& d, const Vector3& v) {
    // Both frames take their third axis from the same cross product, so they share handedness and
    // their product is a pure rotation, as quat_cast needs. The inputs must be unit length and
    // perpendicular, since the transpose stands in for the inverse. With a = Z, u = Y, d = X and v
    // = Y, Z turns to X and Y stays.
    const glm::mat3 from(a, u, glm::cross(a, u));
    const glm::mat3 to(d, v, glm::cross(d, v));
    return glm::normalize(glm::quat_cast(to * glm::transpose(from)));
}
} // namespace

Quaternion MultiAimConstraint::AimedLocalRotation(const Quaternion& parentRotation, const Quaternion& local,
                                                  const Vector3& position, const Vector3& target) const {
    const Vector3 d = Normalized(target - position);
    // A target at the bone's own position gives no direction, so the pose stays as it was, without
    // the offset too.
    if (d == Vectors::zero) return local;
    const Quaternion world = parentRotation * local;
    const Vector3 a = AxisVector(aimAxis);
    Vector3 u = ProjectOnPlane(AxisVector(upAxis), a);
    Quaternion aimed;
    if (glm::dot(u, u) < 1e-6f) {
        // Aim and up along one line: turn the aim axis the shortest way.
        aimed = FromToRotation(world * a, d) * world;
    } else {
        u = glm::normalize(u);
        Vector3 v = ProjectOnPlane(Vectors::up, d);
        if (glm::dot(v, v) < 1e-6f) v = ProjectOnPlane(world * u, d); // looking straight up or down
        aimed = glm::dot(v, v) < 1e-6f ? FromToRotation(world * a, d) * world
                                       : FrameToFrame(a, u, d, glm::normalize(v));
    }
    // World rotation is parent times local, so the parent's inverse on the left makes it local
    // again. The offset stands on the right to turn about the bone's already aimed axes.
    return glm::normalize(glm::inverse(parentRotation) * aimed * Euler(offset));
}

} // namespace Platform
