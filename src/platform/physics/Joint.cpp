/*
 * Keeps the settings of joints and tells the physics world when they change. Registration follows
 * enabling and disabling, with the destructor as a last resort. Changes that affect the constraint
 * go through Changed, whose flag separates those that move the attachment (body, anchors, axes)
 * from those that leave the rest pose valid (limits, use of the spring, collision). Derived data
 * lives in `_state`, apart from the described fields.
 */
#include "platform/physics/Joint.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using namespace PhysicsDetail;

void Joint::DescribeContent(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::_connectedBody);
    t.Field("anchor", &Joint::_anchor);
    t.Field("axis", &Joint::_axis);
    t.Field("autoConfigureConnectedAnchor", &Joint::_autoConfigureConnectedAnchor);
    t.Field("connectedAnchor", &Joint::_connectedAnchor);
    t.Field("enableCollision", &Joint::_enableCollision);
}
void JointSpring::DescribeContent(TypeBuilder<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring);
    t.Field("damper", &JointSpring::damper);
    t.Field("targetPosition", &JointSpring::targetPosition);
}
void JointLimits::DescribeContent(TypeBuilder<JointLimits>& t) {
    t.Field("min", &JointLimits::min);
    t.Field("max", &JointLimits::max);
}
void HingeJoint::DescribeContent(TypeBuilder<HingeJoint>& t) {
    // Brings in the shared joint fields; without it, content could not set the connected body or
    // anchors of a hinge.
    t.Base<Joint>();
    t.Field("useSpring", &HingeJoint::_useSpring);
    t.Field("spring", &HingeJoint::_spring);
    t.Field("useLimits", &HingeJoint::_useLimits);
    t.Field("limits", &HingeJoint::_limits);
}
void CharacterJoint::DescribeContent(TypeBuilder<CharacterJoint>& t) {
    t.Base<Joint>();
    t.Field("swingAxis", &CharacterJoint::_swingAxis);
    t.Field("lowTwistLimit", &CharacterJoint::_lowTwistLimit);
    t.Field("highTwistLimit", &CharacterJoint::_highTwistLimit);
    t.Field("swing1Limit", &CharacterJoint::_swing1Limit);
    t.Field("swing2Limit", &CharacterJoint::_swing2Limit);
}

Joint::Joint() = default;

Joint::~Joint() {
    // Does nothing after a normal OnDisable if that already cleared the world pointer; otherwise
    // the world would keep a destroyed joint.
    if (_state && _state->world) _state->world->Unregister(*this);
}

void Joint::OnEnable() {
    PhysicsWorld::Get()._impl->Register(*this);
}

void Joint::OnDisable() {
    if (_state && _state->world) _state->world->Unregister(*this);
}

void Joint::Changed(bool keepRestPose) {
    // Without state there is nothing derived to discard, and the new setting is simply stored.
    if (!_state) return;
    // Clearing framesKnown drops the resolved frames, including the automatic connected anchor.
    if (!keepRestPose) _state->framesKnown = false;
    // New settings may fail in a new way, so a warning may be given again.
    _state->warned = false;
    if (_state->world) _state->world->MarkDirty(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    // Held as a Ref, which reads as empty once the body is destroyed, instead of a dangling
    // pointer.
    _connectedBody = Ref<Rigidbody>(body);
    Changed();
}
void Joint::SetAnchor(const Vector3& anchor) {
    _anchor = anchor;
    Changed();
}
void Joint::SetAxis(const Vector3& axis) {
    _axis = axis;
    Changed();
}
void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    Changed();
}
Vector3 Joint::connectedAnchor() const {
    // The resolved anchor is reported only while automatic mode is on and the frames are known.
    // Right after SetAnchor clears them, the stored value is returned until they are resolved
    // again.
    if (_autoConfigureConnectedAnchor && _state && _state->framesKnown)
        return _state->resolvedConnectedAnchor;
    return _connectedAnchor;
}
void Joint::SetConnectedAnchor(const Vector3& anchor) {
    // The value is kept in automatic mode too, but connectedAnchor() hides it while a resolved one
    // exists.
    _connectedAnchor = anchor;
    Changed();
}
void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    // Collision between the joined bodies has no bearing on the frames, so they are kept.
    Changed(true);
}

Vector3 Joint::worldAnchor() const {
    // The anchor is local to this object, so the result follows its current position, rotation and
    // scale.
    return transform().TransformPoint(_anchor);
}

void HingeJoint::SetUseSpring(bool use) {
    // An unchanged switch returns early and does not mark the joint dirty.
    if (_useSpring == use) return;
    _useSpring = use;
    Changed(true);
}
void HingeJoint::SetSpring(const JointSpring& spring) {
    _spring = spring;
}
void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    Changed(true);
}
void HingeJoint::SetLimits(const JointLimits& limits) {
    _limits = limits;
    // Keeps the frames, so new limits apply to the existing rest pose and not to wherever the
    // joint stands now.
    Changed(true);
}

float HingeJoint::angle() const {
    // Reads 0 before a constraint exists, which looks the same as a hinge at rest.
    if (!_state || !_state->constraint) return 0.0f;
    if (_state->world) _state->world->SyncStructure();
    auto* h = static_cast<btHingeConstraint*>(_state->constraint.get());
    // Bullet reports the hinge angle in radians.
    return h->getHingeAngle() * Mathf::Rad2Deg;
}

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    _swingAxis = axis;
    // The swing axis helps orient the joint, so unlike the limits below it discards the rest pose.
    Changed();
}
void CharacterJoint::SetTwistLimits(float low, float high) {
    // Both ends are stored before the single Changed call, so the world is not told of a
    // half-updated pair. Their order is not checked.
    _lowTwistLimit = low;
    _highTwistLimit = high;
    Changed(true);
}
void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    Changed(true);
}

} // namespace Platform
