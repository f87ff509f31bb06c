#pragma once

namespace Platform {
class Transform;
}

// Reacts to a blast; `origin` is the transform of the blast's centre. A barrel calls the first
// enabled implementer on each collider within its reach.
class IExplodable {
public:
    virtual ~IExplodable() = default;
    virtual void Explode(Platform::Transform& origin) = 0;
};
