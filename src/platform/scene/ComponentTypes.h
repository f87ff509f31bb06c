#pragma once
// Type names of components and how Instantiate copies them. The content registry fills this
// from each type's registered fields; plain C++ types may register their copy constructor.
#include "platform/scene/Component.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

// Maps originals of a copied hierarchy to their copies. Each original notes where its pair
// sits, so neither adding nor looking up hashes or probes; a lookup checks that the pair is
// really its own, so a note left by an earlier copy (or none) reads as "not copied".
// One instantiation at a time: a second one would overwrite the notes of the first.
class CloneContext {
public:
    CloneContext() {
        assert(_open == 0 && "instantiations do not nest");
        ++_open;
    }
    ~CloneContext() { --_open; }
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Add(const Object& original, Object& copy) {
        original._cloneSlot = static_cast<uint32_t>(_pairs.size());
        _pairs.push_back({&original, &copy});
    }
    void Reserve(size_t count) { _pairs.reserve(count); }
    // The copy of `original` when it is inside the copied hierarchy, else `original` itself.
    Object* Remap(Object* original) const {
        const uint32_t i = original->_cloneSlot;
        return i < _pairs.size() && _pairs[i].original == original ? _pairs[i].copy : original;
    }
    template <class T> Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (!target) return {};
        return Ref<T>(dynamic_cast<T*>(Remap(static_cast<Object*>(target))));
    }

private:
    struct Pair {
        const Object* original;
        Object* copy;
    };
    inline static int _open = 0;
    std::vector<Pair> _pairs; // in the order the copy added them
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
    static const ComponentType* Of(const Component& c);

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
