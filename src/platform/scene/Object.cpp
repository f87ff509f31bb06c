#include "platform/scene/Object.h"

#include <atomic>

namespace Platform {
namespace {
std::atomic<uint64_t> nextId{1};
const std::shared_ptr<const int> MakeLife() {
    return std::make_shared<const int>(0);
}
} // namespace

Object::Object(std::string name) : _name(std::move(name)), _life(MakeLife()), _id(nextId++) {}
Object::Object(const Object& other) : _name(other._name), _life(MakeLife()), _id(nextId++) {}
Object::~Object() = default;

} // namespace Platform
