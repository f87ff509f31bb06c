/*
 * Derives world matrix, rotation and scale from a node's local values and its parent's, and caches
 * them until something above or on the node changes. Setters write local values and mark the
 * subtree dirty; world getters call UpdateWorld, which brings the ancestors up to date first.
 * World setters convert into the parent's space and end in the local setters, so they share the
 * same dirty marking. Hierarchy edits pair Detach with Attach, which keep _parent in step with the
 * parent's child list, or with the scene's root list when there is no parent.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

// Stopping at a dirty node is enough, because its descendants are dirty already. A descendant's
// count therefore rises once per change from clean to dirty, not once per write above it.
void Transform::MarkDirty() {
    if (_dirty) return;
    _dirty = true;
    ++_changes;
    for (Transform* c : _children)
        c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // Scale acts first, then rotation, then translation. Under an unrotated parent at x = 10 with
    // scale 2, a child at local x = 3 lands at 10 + 2 * 3 = 16.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1.0f), _localScale);
    if (_parent) {
        // The parent's cached values are used next, so they must be current. The recursion ends at
        // a clean ancestor or at the root.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    _dirty = false; // forces the propagation below
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = glm::normalize(q);
    // Clearing the flag lets MarkDirty raise this node's count even when its pose has not been
    // read since the last write.
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

// The parent's world matrix must be invertible, so no scale up the hierarchy may be zero when a
// parent exists.
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (_parent)
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), glm::inverse(_parent->rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

// Self turns the offset by the world rotation but does not scale it, so the distance moved is in
// world units.
void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * rotation());
}
void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion r = AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion r = AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back: with the pivot at x = 1 and the position
    // at x = 3, 180 degrees about y gives 1 - 2 = -1.
    SetPositionAndRotation(point + r * (position() - point), r * rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// A transform counts as a child of itself, which also lets SetParent refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? _children[static_cast<size_t>(index)] : nullptr;
}

// Takes one name per pass and goes down into the first child that matches, without trying later
// siblings of the same name. For "Body/Head" the first pass leaves "Head" and the second leaves an
// empty path, which ends the loop.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->sceneObject().name() == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _object->scene().rootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _object->scene().rootTransformsMutable();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The bound is the size after the removal: in a list of three, SetAsLastSibling's 1 << 30
    // becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::Attach(Transform* parent, int index) {
    _parent = parent;
    auto& list = parent ? parent->_children : _object->scene().rootTransformsMutable();
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, this);
    // The new parent may be dirty, so this subtree must become dirty too or the invariant would
    // break.
    _dirty = false;
    MarkDirty();
}

void Transform::Detach() {
    auto& list = _parent ? _parent->_children : _object->scene().rootTransformsMutable();
    std::erase(list, this);
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // The world pose has to be read before Detach and Attach change the parent it is computed
    // from.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    bool wasActive = _object->activeInHierarchy();
    Detach();
    Attach(parent, -1);
    if (worldPositionStays) {
        SetPositionAndRotation(p, r);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1.0f);
        // World scale 6 under parent scale 2 gives local 3. A zero parent axis cannot be divided
        // out, so the world value is used as it is.
        SetLocalScale(
            {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z});
    }
    _object->scene().OnParentChanged(*_object, wasActive);
}

} // namespace Platform
