// Joints on Bullet's constraints, and the hinge spring's own soft row.
#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

using namespace PhysicsDetail;

void PhysicsWorld::Impl::RemoveConstraint(Joint& j) {
    JointState& st = *j._state;
    if (st.spring) {
        world.removeConstraint(st.spring.get());
        st.spring.reset();
    }
    if (st.constraint) {
        world.removeConstraint(st.constraint.get());
        st.constraint.reset();
    }
    st.a = nullptr;
    st.b = nullptr;
}

namespace {
// A basis whose `column` axis is `primary`, and whose next axis leans towards `secondary`.
btMatrix3x3 BasisFrom(const btVector3& primary, const btVector3& secondary, int column) {
    btVector3 p = primary.fuzzyZero() ? btVector3(1, 0, 0) : primary.normalized();
    btVector3 s = secondary - p * p.dot(secondary);
    if (s.length2() < 1e-8f) {
        btVector3 q, r;
        btPlaneSpace1(p, q, r);
        s = q;
    }
    s.normalize();
    const btVector3 third = p.cross(s);
    btVector3 axes[3];
    axes[column] = p;
    axes[(column + 1) % 3] = s;
    axes[(column + 2) % 3] = third;
    return btMatrix3x3(axes[0].x(), axes[1].x(), axes[2].x(), axes[0].y(), axes[1].y(), axes[2].y(),
                       axes[0].z(), axes[1].z(), axes[2].z());
}
} // namespace

void PhysicsWorld::Impl::BuildJoint(Joint& j) {
    JointState& st = *j._state;
    RemoveConstraint(j);
    st.dirty = false;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    if (!a) {
        if (!st.warned)
            EngineLog::Error("Physics: the joint on \"" + j.sceneObject().name() +
                             "\" needs a Rigidbody on the same object; it joins nothing");
        st.warned = true;
        return;
    }
    if (!a->_state || a->_state->world != this) return; // joins when the body does
    Rigidbody* b = j._connectedBody.Get();
    if (b == a) {
        if (!st.warned)
            EngineLog::Error("Physics: the joint on \"" + j.sceneObject().name() +
                             "\" is connected to its own body");
        st.warned = true;
        return;
    }
    if (!b && st.framesKnown && st.connectedWasSet) return; // its partner is gone
    if (b && (!b->_state || b->_state->world != this)) return;

    auto* hinge = j.kind() == Joint::Kind::Hinge ? static_cast<HingeJoint*>(&j) : nullptr;
    auto* character = j.kind() == Joint::Kind::Character ? static_cast<CharacterJoint*>(&j) : nullptr;
    st.hinge = hinge;
    if (!st.framesKnown) {
        const Transform& ta = a->transform();
        const Vector3 anchorWorld = ta.TransformPoint(j._anchor);
        const btVector3 axisWorld = ToBt(ta.rotation() * j._axis);
        btMatrix3x3 basis;
        if (character) {
            // Bullet's cone twist: twist about X, swing1 about Z, swing2 about Y.
            basis = BasisFrom(axisWorld, ToBt(ta.rotation() * character->_swingAxis), 0);
            btVector3 x = basis.getColumn(0), z = basis.getColumn(1);
            btVector3 y = z.cross(x);
            basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        } else {
            // Bullet's hinge turns about Z.
            btVector3 q, r;
            btPlaneSpace1(axisWorld.fuzzyZero() ? btVector3(1, 0, 0) : axisWorld.normalized(), q, r);
            basis = BasisFrom(axisWorld, q, 2);
        }
        const btTransform worldFrame(basis, ToBt(anchorWorld));
        st.frameA = ToBt(ta.position(), ta.rotation()).inverse() * worldFrame;
        Vector3 connectedWorld = anchorWorld;
        if (!j._autoConfigureConnectedAnchor)
            connectedWorld = b ? b->transform().TransformPoint(j._connectedAnchor) : j._connectedAnchor;
        const btTransform connectedFrame(basis, ToBt(connectedWorld));
        if (b) {
            const Transform& tb = b->transform();
            st.frameB = ToBt(tb.position(), tb.rotation()).inverse() * connectedFrame;
            st.resolvedConnectedAnchor = tb.InverseTransformPoint(connectedWorld);
        } else {
            st.frameB = connectedFrame;
            st.resolvedConnectedAnchor = connectedWorld;
        }
        st.framesKnown = true;
        st.connectedWasSet = b != nullptr;
    }

    btRigidBody& ra = *a->_state->body;
    btRigidBody& rb = b ? *b->_state->body : btTypedConstraint::getFixedBody();
    btTransform fa = a->_state->principal.inverse() * st.frameA;
    const btTransform fb = b ? b->_state->principal.inverse() * st.frameB : st.frameB;
    if (character) {
        const float low = character->_lowTwistLimit * Mathf::Deg2Rad;
        const float high = std::max(character->_highTwistLimit * Mathf::Deg2Rad, low);
        // The cone twist limit is symmetric; centre it between the two twist limits.
        btTransform centre(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high)));
        fa = fa * centre;
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, fa, fb);
        cone->setLimit(std::max(character->_swing1Limit, 0.0f) * Mathf::Deg2Rad,
                       std::max(character->_swing2Limit, 0.0f) * Mathf::Deg2Rad, 0.5f * (high - low), 0.9f,
                       0.3f, 1.0f);
        st.constraint = std::move(cone);
    } else {
        auto h = std::make_unique<btHingeConstraint>(ra, rb, fa, fb, false);
        if (hinge && hinge->_useLimits)
            h->setLimit(hinge->_limits.min * Mathf::Deg2Rad,
                        std::max(hinge->_limits.max, hinge->_limits.min) * Mathf::Deg2Rad);
        else
            h->setLimit(1.0f, -1.0f);
        // Only a sprung hinge carries the spring row.
        if (hinge && hinge->_useSpring) st.spring = std::make_unique<HingeSpring>(*h);
        st.constraint = std::move(h);
    }
    st.a = a;
    st.b = b;
    world.addConstraint(st.constraint.get(), !j._enableCollision);
    if (st.spring) world.addConstraint(st.spring.get(), !j._enableCollision);
    ra.activate(true);
    if (b) rb.activate(true);
}

HingeSpring::HingeSpring(btHingeConstraint& hinge)
    : btTypedConstraint(D6_SPRING_CONSTRAINT_TYPE, hinge.getRigidBodyA(), hinge.getRigidBodyB()),
      _hinge(hinge) {}

void HingeSpring::getInfo1(btConstraintInfo1* info) {
    const bool active = stiffness > 0.0f || damping > 0.0f;
    info->m_numConstraintRows = active ? 1 : 0;
    info->nub = active ? 1 : 0;
}

void HingeSpring::getInfo2(btConstraintInfo2* info) {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btVector3 axis = ta.getBasis() * _hinge.getAFrame().getBasis().getColumn(2);
    for (int i = 0; i < 3; ++i) {
        info->m_J1angularAxis[i] = axis[i];
        info->m_J2angularAxis[i] = -axis[i];
    }
    const double inv =
        axis.dot(m_rbA.getInvInertiaTensorWorld() * axis) + axis.dot(m_rbB.getInvInertiaTensorWorld() * axis);
    const double h = 1.0 / info->fps;
    const double k = std::min<double>(stiffness, std::numeric_limits<float>::max());
    const double c = std::min<double>(damping, std::numeric_limits<float>::max());
    const double soft = h * k + c;
    if (inv <= 0.0 || soft <= 0.0) {
        info->m_constraintError[0] = 0;
        info->cfm[0] = 0;
        info->m_lowerLimit[0] = 0;
        info->m_upperLimit[0] = 0;
        return;
    }
    const double error =
        std::remainder(static_cast<double>(_hinge.getHingeAngle(ta, tb)) - target, 2.0 * Mathf::PI);
    // Solved for v: the impulse is -h (k (C + h v) + c v); the solver's row reads v = v* - λ cfm / M.
    info->m_constraintError[0] = static_cast<btScalar>(-k * error / soft);
    info->cfm[0] = static_cast<btScalar>((1.0 / inv) / (h * soft));
    info->m_lowerLimit[0] = -SIMD_INFINITY;
    info->m_upperLimit[0] = SIMD_INFINITY;
}

void PhysicsWorld::Impl::PreStepJoints() {
    for (Joint* j : joints) {
        JointState& st = *j->_state;
        HingeJoint* hinge = st.hinge;
        if (!hinge || !st.spring) continue;
        const bool on = hinge->_useSpring;
        const float k = on ? std::max(hinge->_spring.spring, 0.0f) : 0.0f;
        const float c = on ? std::max(hinge->_spring.damper, 0.0f) : 0.0f;
        const float target = hinge->_spring.targetPosition * Mathf::Deg2Rad;
        if (k != st.spring->stiffness || c != st.spring->damping || target != st.spring->target) {
            st.spring->stiffness = k;
            st.spring->damping = c;
            st.spring->target = target;
            st.spring->getRigidBodyA().activate();
            st.spring->getRigidBodyB().activate();
        }
    }
}

// A joint between a body that does not give (kinematic, driven, or the world) and a dynamic one
// gets more solver passes than the rest: the dynamic side (a limb pinned to a flying arrow, with
// the body behind it) then keeps up within millimetres, while ragdolls left to themselves cost
// what they always did.
void PhysicsWorld::Impl::BoostDrivenJoints() {
    auto fixed = [](const Rigidbody* rb) { return !rb || rb->_state->kinematic || rb->_state->driven; };
    auto dynamic = [](const Rigidbody* rb) { return rb && !rb->_state->kinematic && !rb->_state->driven; };
    for (Joint* j : joints) {
        JointState& st = *j->_state;
        if (!st.constraint) continue;
        // Between two sides that do not give (the limbs of a living, animated character) there
        // is nothing to solve; the solver skips it until one side turns dynamic.
        const bool idle = fixed(st.a) && fixed(st.b);
        if (st.constraint->isEnabled() == idle) {
            st.constraint->setEnabled(!idle);
            if (st.spring) st.spring->setEnabled(!idle);
        }
        const bool boost = (fixed(st.a) && dynamic(st.b)) || (fixed(st.b) && dynamic(st.a));
        const int passes = boost ? DrivenJointIterations : -1;
        if (st.constraint->getOverrideNumSolverIterations() == passes) continue;
        st.constraint->setOverrideNumSolverIterations(passes);
        if (st.spring) st.spring->setOverrideNumSolverIterations(passes);
    }
}

} // namespace Platform
