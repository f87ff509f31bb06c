#include "platform/scene/ComponentTypes.h"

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

} // namespace Platform
