#pragma once
// Position, rotation and scale of a scene object in its parent's space, with world accessors.
#include "platform/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(SceneObject& owner) : _object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *_object; }

    Transform* parent() const { return _parent; }
    // Keeps the world pose when `worldPositionStays`, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // A child by name, or a path such as "Body/Head" below this transform; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    const Vector3& localPosition() const { return _localPosition; }
    const Quaternion& localRotation() const { return _localRotation; }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    // Product of the scales up the hierarchy, ignoring skew.
    Vector3 lossyScale() const;
    // Goes up whenever the world pose or scale may have changed (this transform's or a parent's),
    // so a system that keeps a copy of them re-reads only on a new count. Read it after reading
    // the pose: it counts from the last read on.
    uint32_t changeCount() const { return _changes; }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vectors::forward; }
    Vector3 right() const { return rotation() * Vectors::right; }
    Vector3 up() const { return rotation() * Vectors::up; }
    void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vectors::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vectors::up) {
        LookAt(target.position(), worldUp);
    }

private:
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    void Attach(Transform* parent, int index);
    void Detach();

    SceneObject* _object;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 _worldScale{1.0f};
    uint32_t _changes = 0;
    // Invariant: a dirty transform has only dirty descendants.
    mutable bool _dirty = true;
};

} // namespace Platform
