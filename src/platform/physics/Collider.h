#pragma once
// The base of the shapes the physics world knows. A collider without a body of its own or on a
// parent is static; one marked as a trigger reports overlaps instead of colliding. Its layer is
// its object's layer; a disabled collider is not in the world.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Platform {

class Rigidbody;

namespace PhysicsDetail {
struct ColliderState;
struct Access;
} // namespace PhysicsDetail

// A shape in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};  // box: full extents
    float radius = 0.5f; // sphere, capsule
    float height = 2.0f; // capsule: end to end, caps included
    int direction = 1;   // capsule: 0 = X, 1 = Y, 2 = Z
};

class Collider : public Component {
    BOWMAN_CONTENT(Collider);

public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Scene taps go through triggers to what lies behind them, unless the trigger asks for them.
    bool tappable() const { return _tappable; }
    void SetTappable(bool tappable) { _tappable = tappable; }
    // The nearest body on this object or a parent; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Call after changing a dimension.
    void ShapeChanged();

    Vector3 _center{0.0f};

private:
    friend class PhysicsWorld;
    friend struct PhysicsDetail::Access;

    bool _isTrigger = false;
    bool _tappable = false;
    std::unique_ptr<PhysicsDetail::ColliderState> _state;
};

class BoxCollider : public Collider {
    BOWMAN_CONTENT(BoxCollider);

public:
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& size);
    ColliderShape shape() const override;

private:
    Vector3 _size{1.0f};
};

class SphereCollider : public Collider {
    BOWMAN_CONTENT(SphereCollider);

public:
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape shape() const override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
    BOWMAN_CONTENT(CapsuleCollider);

public:
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius in effect.
    float height() const { return _height; }
    void SetHeight(float height);
    // 0 = X, 1 = Y, 2 = Z.
    int direction() const { return _direction; }
    void SetDirection(int axis);
    ColliderShape shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Platform
