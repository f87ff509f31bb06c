/*
 * Connects colliders to the physics world and describes their dimensions as a ColliderShape.
 * OnEnable registers a collider, and OnDisable or the destructor takes it out again. In between, a
 * changed dimension or trigger flag only marks it dirty with the world. Outside a world the
 * setters just store their values, which shape() then reports.
 */
#include "platform/physics/Collider.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using namespace PhysicsDetail;

// The centre is described once here; the concrete shapes take it over through Base, so they must
// not list it again.
void Collider::DescribeContent(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::_isTrigger);
    t.Field("tappable", &Collider::_tappable);
    t.Field("center", &Collider::_center);
}
void BoxCollider::DescribeContent(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::_size);
}
void SphereCollider::DescribeContent(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &SphereCollider::_radius);
}
void CapsuleCollider::DescribeContent(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &CapsuleCollider::_radius);
    t.Field("height", &CapsuleCollider::_height);
    t.Field("direction", &CapsuleCollider::_direction);
}

// Defined here, where ColliderState is complete; the unique_ptr could not destroy it from the
// header's forward declaration.
Collider::Collider() = default;

Collider::~Collider() {
    // Handles a collider destroyed while still registered. The derived part is already gone, so
    // nothing reached from here may call shape(), which is pure virtual at this level.
    if (_state && _state->world) _state->world->Unregister(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld::Get()._impl->Register(*this);
}

void Collider::OnDisable() {
    if (_state && _state->world) _state->world->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same flag again leaves the world untouched, whereas the dimension setters mark
    // the collider dirty even for an equal value.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_state && _state->world) _state->world->MarkDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_state && _state->world) {
        // Pending structure changes are settled first, so that the body read next is current.
        _state->world->SyncStructure();
        return _state->body;
    }
    // Not in a world: the body it would join.
    return GetComponentInParent<Rigidbody>();
}

int Collider::layer() const {
    return sceneObject().layer();
}

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}
// Returned by value, so later setter calls do not alter it. Fields that do not belong to the kind
// keep their defaults, and readers must go by `kind`.
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = _center;
    s.size = _size;
    return s;
}

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = _center;
    s.radius = _radius;
    return s;
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    // Stored as given, even below twice the radius, so height() reports the setting and not the
    // effective length.
    _height = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // Out-of-range axes go to the nearest valid one: -1 becomes 0 and 5 becomes 2.
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = _center;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

// Collision and hit helpers live here: they need the complete collider and body types.
SceneObject* Collision::sceneObject() const {
    // The body comes first, so touching a child collider reports the object that carries the body.
    // If the body is gone but the collider remains, the collider's object is used.
    if (Rigidbody* rb = rigidbody.Get()) return &rb->sceneObject();
    if (Collider* c = collider.Get()) return &c->sceneObject();
    return nullptr;
}

Transform* Collision::transform() const {
    SceneObject* o = sceneObject();
    return o ? &o->transform() : nullptr;
}

Transform* RaycastHit::transform() const {
    // Same preference as Collision: body first, then collider, and null once both are gone.
    if (Rigidbody* rb = rigidbody.Get()) return &rb->transform();
    if (Collider* c = collider.Get()) return &c->transform();
    return nullptr;
}

} // namespace Platform
