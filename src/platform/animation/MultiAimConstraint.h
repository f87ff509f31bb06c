#pragma once
// Turns a bone so that its aim axis points at a source object, its up axis leaning to the
// world's up, then by `offset`; blended over the animated pose by weight. It acts through the
// RigBuilder of its character, which reads the bone and the sources when it builds. Content:
//   {"type": "MultiAimConstraint", "constrainedObject": "#Hips/Spine/Spine1", "aimAxis": "Z",
//    "upAxis": "Y", "sourceObjects": [{"transform": "#AimTarget", "weight": 1}], "offset": [0, 75, 0]}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Platform {

class SceneObject;
class Transform;

enum class AimAxis { X, XNegative, Y, YNegative, Z, ZNegative };
BOWMAN_ENUM(AimAxis, {{"X", AimAxis::X},
                      {"-X", AimAxis::XNegative},
                      {"Y", AimAxis::Y},
                      {"-Y", AimAxis::YNegative},
                      {"Z", AimAxis::Z},
                      {"-Z", AimAxis::ZNegative}});
Vector3 AxisVector(AimAxis axis);

struct WeightedTransform {
    BOWMAN_CONTENT(WeightedTransform);
    WeightedTransform() = default;
    WeightedTransform(Transform* t, float w);
    // An object's transform; empty for a free slot.
    Ref<SceneObject> transform;
    // 0..1.
    float weight = 1.0f;
};

class MultiAimConstraint : public Component {
    BOWMAN_CONTENT(MultiAimConstraint);

public:
    // 0..1, multiplied by its rig's weight; read every frame.
    float weight = 1.0f;
    // The bone turned; read when the rig builder builds.
    Ref<SceneObject> constrainedObject;
    AimAxis aimAxis = AimAxis::Z;
    AimAxis upAxis = AimAxis::Y;
    // Only the first slot is aimed at, pulling by its weight; read when the rig builder builds.
    std::vector<WeightedTransform> sourceObjects;
    // Euler angles in degrees, turning the bone about its own axes after aiming; read every
    // frame.
    Vector3 offset{0.0f};

    // The local rotation of a bone whose parent has world rotation `parentRotation` and that
    // sits at `position` with local rotation `local`, aimed fully at `target`.
    Quaternion AimedLocalRotation(const Quaternion& parentRotation, const Quaternion& local,
                                  const Vector3& position, const Vector3& target) const;
};

} // namespace Platform
