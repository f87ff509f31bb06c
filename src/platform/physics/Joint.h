#pragma once
// Joins the body on its object to `connectedBody`, or to the world when that is empty. The
// joint takes its rest pose from the bodies' poses when it is first built in the world; any
// setter rebuilds it from the poses at that moment.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

namespace Platform {

class Rigidbody;

namespace PhysicsDetail {
struct JointState;
struct Access;
} // namespace PhysicsDetail

class Joint : public Component {
    BOWMAN_CONTENT(Joint);

public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // In this object's local space.
    Vector3 anchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    // In this object's local space; the hinge axis, or the twist axis of a character joint.
    Vector3 axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    // On: the connected anchor is wherever the anchor is when the joint is built.
    bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // In the connected body's local space (world space without one).
    Vector3 connectedAnchor() const;
    void SetConnectedAnchor(const Vector3& anchor);
    // Whether the two joined bodies collide with each other.
    bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    // The world pose of the anchor, or nothing useful before the joint is built.
    Vector3 worldAnchor() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // What the world builds for this joint.
    enum class Kind { Hinge, Character };
    virtual Kind kind() const = 0;

    friend class PhysicsWorld;
    friend struct PhysicsDetail::Access;
    // `keepRestPose`: rebuild from the frames found when first built.
    void Changed(bool keepRestPose = false);

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor{0.0f};
    Vector3 _axis{1.0f, 0.0f, 0.0f};
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _connectedAnchor{0.0f};
    bool _enableCollision = false;

    std::unique_ptr<PhysicsDetail::JointState> _state;
};

struct JointSpring {
    BOWMAN_CONTENT(JointSpring);
    // Newton metres per radian; the largest finite float holds the angle rigidly.
    float spring = 0.0f;
    // Newton metre seconds per radian.
    float damper = 0.0f;
    // Degrees.
    float targetPosition = 0.0f;
};

struct JointLimits {
    BOWMAN_CONTENT(JointLimits);
    // Degrees.
    float min = 0.0f;
    float max = 0.0f;
};

// Turns about `axis` through the anchor.
class HingeJoint : public Joint {
    BOWMAN_CONTENT(HingeJoint);

public:
    bool useSpring() const { return _useSpring; }
    void SetUseSpring(bool use);
    const JointSpring& spring() const { return _spring; }
    void SetSpring(const JointSpring& spring);
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return _limits; }
    void SetLimits(const JointLimits& limits);

    // Degrees this body has turned about the axis, relative to the connected body, since the
    // joint was built.
    float angle() const;

private:
    friend class PhysicsWorld;
    Kind kind() const override { return Kind::Hinge; }
    bool _useSpring = false;
    JointSpring _spring;
    bool _useLimits = false;
    JointLimits _limits;
};

// A ball joint for ragdolls: a twist about `axis` between the two twist limits, and a swing of
// the axis within an elliptical cone (swing1 about `swingAxis`, swing2 about the third axis).
class CharacterJoint : public Joint {
    BOWMAN_CONTENT(CharacterJoint);

public:
    Vector3 swingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& axis);
    // Degrees.
    float lowTwistLimit() const { return _lowTwistLimit; }
    float highTwistLimit() const { return _highTwistLimit; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return _swing1Limit; }
    float swing2Limit() const { return _swing2Limit; }
    void SetSwingLimits(float swing1, float swing2);

private:
    friend class PhysicsWorld;
    Kind kind() const override { return Kind::Character; }
    Vector3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _lowTwistLimit = -20.0f;
    float _highTwistLimit = 70.0f;
    float _swing1Limit = 40.0f;
    float _swing2Limit = 40.0f;
};

} // namespace Platform
