#pragma once
// Base of scene objects, components and assets: a name and a lifetime token that every Ref
// watches.
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class CloneContext;

class Object {
public:
    explicit Object(std::string name = {});
    // A copy has the same name and a lifetime of its own.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t GetInstanceID() const { return _id; }
    // False once destroyed; every Ref to it reads as empty from then on.
    bool IsAlive() const { return _life != nullptr; }

    const std::shared_ptr<const int>& lifetime() const { return _life; }
    // A new lifetime and id, as a fresh copy would have: every Ref to the old ones reads as
    // empty. For objects that are reused instead of destroyed.
    void Renew();

protected:
    // Ends the lifetime now (the memory may live on, for example until the end of a raise).
    void MarkDestroyed() { _life.reset(); }

private:
    friend class CloneContext;

    std::string _name;
    std::shared_ptr<const int> _life;
    uint64_t _id;
    // Where an instantiation in progress keeps this object's copy; checked against it there.
    mutable uint32_t _cloneSlot = ~0u;
};

} // namespace Platform
