#pragma once
// What a contact callback receives: the other collider, where the two touch and how fast.
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    // Points from the other collider towards the receiver's.
    Vector3 normal{0.0f};
    // Metres; negative while the two overlap.
    float separation = 0.0f;
};

// Seen from the receiver's side. The refs read as empty once their targets are destroyed.
struct Collision {
    Ref<Collider> collider;
    // The other collider's body; empty for a static collider.
    Ref<Rigidbody> rigidbody;
    // The receiver's collider that touched (a child collider when the receiver is its body).
    Ref<Collider> thisCollider;
    // The other body's velocity minus the receiver's just before they met, metres per second.
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    // The other body's object, or the other collider's when it has no body; null once destroyed.
    SceneObject* sceneObject() const;
    Transform* transform() const;
};

} // namespace Platform
