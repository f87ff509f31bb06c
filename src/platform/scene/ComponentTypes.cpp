#include "platform/scene/ComponentTypes.h"

#include <array>
#include <cstdint>
#include <map>

namespace Platform {
namespace {
struct Tables {
    std::unordered_map<std::type_index, ComponentType> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
};
Tables& tables() {
    static Tables t;
    return t;
}
} // namespace

void ComponentTypes::Register(std::type_index type, ComponentType info) {
    auto& t = tables();
    t.byName.insert_or_assign(info.name, type);
    t.byType.insert_or_assign(type, std::move(info));
}

const ComponentType* ComponentTypes::Find(std::type_index type) {
    auto& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : &it->second;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : Find(it->second);
}

const ComponentType* ComponentTypes::Of(const Component& c) {
    // An instantiation looks up the type of every component it copies: a few entries keyed by
    // the type's identity spare hashing its name each time. What Find returns never moves or
    // goes away; a type not found yet is not kept, as it may be registered later.
    struct Hit {
        const std::type_info* type = nullptr;
        const ComponentType* info = nullptr;
    };
    static thread_local std::array<Hit, 64> cache;
    const std::type_info& type = typeid(c);
    Hit& hit = cache[(reinterpret_cast<uintptr_t>(&type) >> 3) % cache.size()];
    if (hit.type == &type) return hit.info;
    const ComponentType* info = Find(std::type_index(type));
    if (info) hit = {&type, info};
    return info;
}

} // namespace Platform
