#pragma once
// Type names of components and how Instantiate copies them. The content registry fills this
// from each type's registered fields; plain C++ types may register their copy constructor.
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

// Maps originals of a copied hierarchy to their copies: an open-addressed table in one block
// for the whole copy, where a node-based map took an allocation per object and component.
class CloneContext {
public:
    void Add(const Object& original, Object& copy) {
        if (2 * (_count + 1) > _slots.size()) Grow(2 * (_count + 1));
        Pair& slot = _slots[Slot(&original)];
        if (!slot.original) ++_count;
        slot = {&original, &copy};
    }
    void Reserve(size_t count) {
        if (2 * count > _slots.size()) Grow(2 * count);
    }
    // The copy of `original` when it is inside the copied hierarchy, else `original` itself.
    Object* Remap(Object* original) const {
        if (_slots.empty()) return original;
        const Pair& slot = _slots[Slot(original)];
        return slot.original ? slot.copy : original;
    }
    template <class T> Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (!target) return {};
        return Ref<T>(dynamic_cast<T*>(Remap(static_cast<Object*>(target))));
    }

private:
    struct Pair {
        const Object* original = nullptr;
        Object* copy = nullptr;
    };
    // The slot holding `original`, or the empty one where it would go.
    size_t Slot(const Object* original) const {
        const size_t mask = _slots.size() - 1;
        size_t i = (reinterpret_cast<uintptr_t>(original) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
        while (_slots[i].original && _slots[i].original != original)
            i = (i + 1) & mask;
        return i;
    }
    void Grow(size_t atLeast) {
        size_t size = 16;
        while (size < atLeast)
            size *= 2;
        std::vector<Pair> old(size);
        old.swap(_slots);
        for (const Pair& p : old)
            if (p.original) _slots[Slot(p.original)] = p;
    }
    std::vector<Pair> _slots; // a power of two in size, at most half full
    size_t _count = 0;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // A copy of the original's content fields; runtime fields start from the constructor.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Points references into the copied hierarchy at the copies.
    std::function<void(Component&, const CloneContext&)> remap;
};

template <class T>
concept RemapsReferences = requires(T& t, const CloneContext& ctx) {
    t.RemapReferences(ctx);
};

class ComponentTypes {
public:
    static void Register(std::type_index type, ComponentType info);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& c) { return Find(std::type_index(typeid(c))); }

    // Registers T with its copy constructor (and its RemapReferences, when it has one).
    template <class T> static void RegisterCopyable(std::string name) {
        ComponentType info;
        info.name = std::move(name);
        info.create = [] { return std::make_unique<T>(); };
        info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        if constexpr (RemapsReferences<T>)
            info.remap = [](Component& c, const CloneContext& ctx) {
                static_cast<T&>(c).RemapReferences(ctx);
            };
        Register(std::type_index(typeid(T)), std::move(info));
    }
};

} // namespace Platform
