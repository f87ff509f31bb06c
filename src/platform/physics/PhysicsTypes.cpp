/*
 * Enters the colliders, joints, rigid body and settings into the type registry, each C++ type
 * paired with a name.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

void RegisterPhysicsTypes() {
    // The name is a separate literal, so renaming the class leaves the registered name unchanged.
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<Joint>("Joint");
    TypeRegistry::Register<JointSpring>("JointSpring");
    TypeRegistry::Register<JointLimits>("JointLimits");
    TypeRegistry::Register<HingeJoint>("HingeJoint");
    TypeRegistry::Register<CharacterJoint>("CharacterJoint");
    // The element type of PhysicsSettings::layerCollisions, registered in its own right.
    TypeRegistry::Register<LayerCollisionRule>("LayerCollisionRule");
    TypeRegistry::Register<PhysicsSettings>("PhysicsSettings");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
}

} // namespace Platform
