#pragma once
// A body simulated by the physics world. Its colliders are those on its object and on child
// objects that have no body of their own. A dynamic body writes its pose into the transform
// after each step; a kinematic one follows its transform (or MovePosition/MoveRotation).
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Platform {

namespace PhysicsDetail {
struct BodyState;
struct Access;
} // namespace PhysicsDetail

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, over the next step, whatever the mass
    Impulse,        // newton seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
};

// Axes the body may not move along or turn about, in world space.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
BOWMAN_ENUM(RigidbodyConstraints, {{"None", RigidbodyConstraints::None},
                                   {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                   {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                   {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                   {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                   {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                   {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                   {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                   {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                   {"FreezeAll", RigidbodyConstraints::FreezeAll}});

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

class Rigidbody : public Component {
    BOWMAN_CONTENT(Rigidbody);

public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms.
    float mass() const { return _mass; }
    void SetMass(float kilograms);
    // Per second: the share of velocity lost each second is about drag × dt.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    // While kinematic, the body also meets other kinematic bodies and static colliders: both
    // sides hear OnCollisionEnter (nothing pushes; both are fixed).
    bool kinematicContacts() const { return _kinematicContacts; }
    void SetKinematicContacts(bool report);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    void SetFreezeRotation(bool freeze);

    // Metres per second, of the centre of mass.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // The velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose (its object's pivot), or where MovePosition/MoveRotation sends it next;
    // setting it teleports the body and its transform.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    Vector3 worldCenterOfMass() const;

    // Carries the body to the pose over the next step as a kinematic body would go: pushing
    // what is in the way, pulling its joints along, and reporting what it passes. Moving the
    // transform of a body does the same; SetPosition and SetRotation teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces on a kinematic body are ignored. Forces act through the centre of mass unless a
    // point is given.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // World axes; newton metres for Force, radians per second for VelocityChange.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` with `force` falling off linearly to nothing at
    // `radius` (radius 0: full force at any distance), measured to the centre of mass. The
    // centre is taken `upwardsModifier` metres lower for the direction, so bodies lift.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsDetail::Access;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _kinematicContacts = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    std::unique_ptr<PhysicsDetail::BodyState> _state;
};

} // namespace Platform
