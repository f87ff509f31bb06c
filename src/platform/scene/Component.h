#pragma once
// A behaviour attached to a scene object. The scene calls the hooks; the frame order is
// Engine::Tick's.
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    // A copy is unattached and not yet awake; Instantiate attaches it.
    Component(const Component& other);
    ~Component() override;

    SceneObject& sceneObject() const { return *_object; }
    Transform& transform() const;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled on an object that is active in the hierarchy, and past OnEnable.
    bool isActiveAndEnabled() const { return _notified; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // The per-frame hooks the scene keeps a list of callers for.
    enum class FrameHook : uint8_t { Update, FixedUpdate, LateUpdate };
    static constexpr size_t FrameHookCount = 3;

    // Hooks. Awake runs once, when the object is first active; Start before the first Update.
    // A per-frame hook left at its default takes its component off that hook's list, so that
    // the frame calls only the few components that use it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { DropFrameHook(FrameHook::Update); }
    virtual void FixedUpdate() { DropFrameHook(FrameHook::FixedUpdate); }
    virtual void LateUpdate() { DropFrameHook(FrameHook::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    // A tap's ray from the main camera hit a collider of this object first.
    virtual void OnMouseDown() {}

private:
    friend class Scene;
    friend class SceneObject;

    void DropFrameHook(FrameHook hook);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _notified = false; // OnEnable called, OnDisable not yet
    bool _started = false;
    bool _destroying = false;
    int _registryIndex = -1;
    std::array<int, FrameHookCount> _hookIndex{-1, -1, -1}; // in the scene's list per hook
};

namespace Detail {
struct CastMemo {
    const std::type_info* from = nullptr;
    const std::type_info* to = nullptr;
    std::ptrdiff_t offset = 0;
    bool match = false;
};
inline CastMemo& CastMemoSlot(const std::type_info* from, const std::type_info* to) {
    static thread_local std::array<CastMemo, 1024> memo;
    const uint64_t h = reinterpret_cast<uintptr_t>(from) * 0x9E3779B97F4A7C15ull ^
                       reinterpret_cast<uintptr_t>(to) * 0xC2B2AE3D27D4EB4Full;
    return memo[h >> 54];
}
} // namespace Detail

// dynamic_cast<T*> of a component, remembered per dynamic type. Whether the cast succeeds, and
// by how much it moves the pointer, depends on the component's type alone, so each pair of
// types walks the class hierarchy once instead of at every lookup by type.
template <class T> T* ComponentCast(Component* c) {
    static_assert(std::is_polymorphic_v<T>);
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const std::type_info* from = &typeid(*c);
        Detail::CastMemo& e = Detail::CastMemoSlot(from, &typeid(T));
        if (e.from != from || e.to != &typeid(T)) {
            T* t = dynamic_cast<T*>(c);
            e = {from, &typeid(T), t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0,
                 t != nullptr};
            return t;
        }
        return e.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    }
}
template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

} // namespace Platform
