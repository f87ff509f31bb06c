#pragma once
// Owns the live scene objects and runs their hooks for the engine's frame.
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running engine.
    static Scene& Current();
    static void SetCurrent(Scene* scene);

    // A new object, awake at once (it is active and has no components yet).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new object whose hierarchy gets no hooks until Release: for building a tree first.
    SceneObject& CreateHeld(std::string name, Transform* parent = nullptr);
    // Wakes a held tree object by object, parent first: Awake then OnEnable per component.
    void Release(SceneObject& root);

    // Copies a live hierarchy under `parent`, keeping the original's local pose.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);
    // Copies a hierarchy without releasing it, so the caller can adjust it first.
    SceneObject& InstantiateHeld(const SceneObject& original, Transform* parent);
    // Runs before Instantiate copies one of this scene's objects: a scene of templates that
    // builds a tree on first use builds it here.
    void SetBeforeCopy(std::function<void(const SceneObject&)> hook) { _beforeCopy = std::move(hook); }

    // Destroys a scene object or a component at the end of this frame (or after `delay`
    // seconds of scaled time).
    void Destroy(Object& target, float delay = 0.0f);
    // Disables, then destroys children before parents, now.
    void DestroyImmediate(Object& target);
    void Clear();

    const std::vector<Transform*>& rootTransforms() const { return _roots; }
    std::vector<Transform*>& rootTransformsMutable() { return _roots; }
    std::vector<SceneObject*> roots() const;
    size_t objectCount() const { return _objects.size(); }
    // Goes up whenever an object changes its parent: a cache of what the parents above an
    // object give it (a layout rectangle's size) holds while this stays.
    uint64_t parentChanges() const { return _parentChanges; }

    // An active object by name, or by a path from a root such as "Level parent/Enemy".
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Hierarchy order: roots in order, depth first, parents before children.
    template <class Fn> void VisitAll(bool includeInactive, Fn&& fn) const {
        for (size_t i = 0; i < _roots.size(); ++i)
            if (!_roots[i]->sceneObject().VisitTree(includeInactive, fn)) return;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitAll(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitAll(includeInactive, [&](const SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }

    // Frame steps, in the order Engine::Tick calls them.
    void FixedUpdate();
    void StartAndUpdate();
    void LateUpdate();
    void FlushDestroys(float scaledDelta);
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Calls fn on every started, active and enabled component in creation order.
    template <class Fn> void ForEachRunning(Fn&& fn) { ForEachRunningIn(_registry, std::forward<Fn>(fn)); }

    // Components on a per-frame hook's list: all but those whose default hook has run.
    size_t hookListSize(Component::FrameHook hook) const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    template <class Fn> void ForEachRunningIn(const std::vector<Component*>& list, Fn&& fn) {
        ++_iterating;
        // Components added by the hooks wait for the next pass; the list may grow meanwhile.
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->_notified && c->_started) fn(*c);
        }
        EndIteration();
    }
    struct HookList {
        std::vector<Component*> list; // creation order; null where dropped or destroyed
        // Beside each entry, whether it is started, enabled and active: the pass reads these
        // bytes in a row and touches only the components that run, however many wait inactive.
        std::vector<uint8_t> running;
        size_t holes = 0;
    };
    template <class Fn> void ForEachRunningIn(const HookList& hooks, Fn&& fn) {
        ++_iterating;
        const size_t n = hooks.list.size();
        for (size_t i = 0; i < n; ++i) {
            if (!hooks.running[i]) continue;
            Component* c = hooks.list[i];
            if (c && c->_notified && c->_started) fn(*c);
        }
        EndIteration();
    }
    // After a change to whether `c` is notified or started.
    void UpdateRunning(Component& c);

    SceneObject& NewObject(std::string name, Transform* parent, bool held);
    void Register(Component& c);
    void DropFrameHook(Component& c, Component::FrameHook hook);
    // A component became enabled in the hierarchy before its Start.
    void AwaitStart(Component& c);
    void Unregister(Component& c);
    void EndIteration();
    void Compact();
    void Propagate(SceneObject& o, bool parentActive);
    void Wake(Component& c);
    void OnParentChanged(SceneObject& o, bool wasActive);
    void DestroyTree(SceneObject& o);
    void DestroyComponent(Component& c, bool disable);
    SceneObject& CopyTree(const SceneObject& original, Transform* parent, CloneContext& ctx,
                          std::vector<std::pair<const ComponentType*, Component*>>& copies);

    std::function<void(const SceneObject&)> _beforeCopy;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Component*> _registry; // creation order; null where destroyed
    size_t _holes = 0;
    // No registry entry before this one waits for its Start (an index into `_registry`).
    size_t _startFrom = SIZE_MAX;
    std::array<HookList, Component::FrameHookCount> _hookLists;
    int _iterating = 0;
    uint64_t _parentChanges = 0;
    std::vector<Ref<Object>> _pendingDestroy;
    struct Delayed {
        Ref<Object> target;
        float remaining;
    };
    std::vector<Delayed> _delayedDestroy;
};

} // namespace Platform
