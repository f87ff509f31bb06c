#include "platform/scene/Object.h"

#include "platform/scene/BlockCache.h"

#include <atomic>

namespace Platform {
namespace {
std::atomic<uint64_t> nextId{1};

// Tokens come and go with every instantiation and destruction.
std::shared_ptr<const int> MakeLife() {
    return std::allocate_shared<const int>(BlockCache::Allocator<const int>(), 0);
}
} // namespace

Object::Object(std::string name) : _name(std::move(name)), _life(MakeLife()), _id(nextId++) {}
Object::Object(const Object& other) : _name(other._name), _life(MakeLife()), _id(nextId++) {}
Object::~Object() = default;

void Object::Renew() {
    _life = MakeLife();
    _id = nextId++;
}

} // namespace Platform
