/*
 * Runs the life of scene objects: creation, copying, waking, per-frame hooks and destruction. An
 * object is active only when its own flag and its ancestors allow it and none is held; Propagate
 * carries a change down the tree and Wake delivers Awake and OnEnable. Start comes later, in
 * StartAndUpdate, and only then does a component's running flag let it into the frame passes.
 * Destroyed components leave null holes in the registry and hook lists, which Compact closes once
 * no pass is iterating. Destroy only queues a target; FlushDestroys hands it to DestroyImmediate.
 */
#include "platform/scene/Scene.h"

#include "platform/log/EngineLog.h"

#include <algorithm>
#include <cassert>

namespace Platform {
namespace {
Scene* current = nullptr;
}

Scene::Scene() {
    if (!current) current = this;
    // A fight destroys arrows, splashes and messages in bursts; room for them up front keeps the
    // first burst from allocating mid-frame.
    _pendingDestroy.reserve(64);
}

Scene::~Scene() {
    // Comes before the reset of current, so OnDisable and OnDestroy hooks can still reach this
    // scene through Current.
    Clear();
    if (current == this) current = nullptr;
}

Scene& Scene::Current() {
    assert(current && "no scene: create an Engine first");
    return *current;
}
void Scene::SetCurrent(Scene* scene) {
    current = scene;
}

SceneObject& Scene::NewObject(std::string name, Transform* parent, bool held) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *obj;
    o._storageIndex = _objects.size();
    o._held = held;
    _objects.push_back(std::move(obj));
    o._transform.Attach(parent, -1);
    // Set directly rather than through Propagate, since a new object has no components to notify.
    // A held one stays inactive even under an active parent.
    o._activeInHierarchy = !held && (!parent || parent->sceneObject()._activeInHierarchy);
    return o;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}
SceneObject& Scene::CreateHeld(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

void Scene::Release(SceneObject& root) {
    if (!root._held) return;
    root._held = false;
    const Transform* p = root._transform.parent();
    // A root without a parent counts as having an active one. Under an inactive parent nothing
    // wakes yet; a later Propagate from above does it.
    Propagate(root, p ? p->sceneObject()._activeInHierarchy : true);
}

void Scene::Wake(Component& c) {
    // Awake runs once, the first time the object is active, even when the component is disabled.
    // The flag is set before the call so that a nested Wake cannot repeat it.
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled the component, deactivated the object or
    // begun its destruction.
    if (c._enabled && !c._notified && !c._destroying && c._object->_activeInHierarchy) {
        c._notified = true;
        UpdateRunning(c);
        AwaitStart(c);
        c.OnEnable();
    }
}

void Scene::AwaitStart(Component& c) {
    // Only ever lowers the mark: with 12 stored, a component at index 5 moves it to 5, and one at
    // 20 leaves it at 12.
    if (!c._started && c._registryIndex >= 0)
        _startFrom = std::min(_startFrom, static_cast<size_t>(c._registryIndex));
}

void Scene::Propagate(SceneObject& o, bool parentActive) {
    const bool now = parentActive && o._activeSelf && !o._held;
    // Nothing below can change when this object's state does not, so the walk stops here.
    if (now == o._activeInHierarchy) return;
    o._activeInHierarchy = now;
    // Hooks may change the hierarchy; indices are re-checked and the state re-read each step.
    for (size_t i = 0; i < o._components.size() && o._activeInHierarchy == now; ++i) {
        Component& c = *o._components[i];
        if (now) {
            Wake(c);
        } else if (c._notified) {
            c._notified = false;
            UpdateRunning(c);
            c.OnDisable();
        }
    }
    // A hook flipped this object again, and the nested Propagate has already dealt with the newer
    // state. Going on would, for example, wake children under a parent that is now inactive.
    if (o._activeInHierarchy != now) return;
    for (size_t i = 0; i < o._transform._children.size(); ++i)
        Propagate(o._transform._children[i]->sceneObject(), now);
}

void Scene::OnParentChanged(SceneObject& o, bool) {
    ++_parentChanges;
    const Transform* p = o._transform.parent();
    Propagate(o, p ? p->sceneObject()._activeInHierarchy : true);
}

void Scene::Register(Component& c) {
    // The index stored in the component lets Unregister and UpdateRunning reach its entry without
    // a search. It must always match the entry's position, so Compact rewrites it when entries
    // move.
    c._registryIndex = static_cast<int>(_registry.size());
    _registry.push_back(&c);
    // Every component starts on every hook list and leaves one only through DropFrameHook or
    // Unregister.
    for (size_t h = 0; h < _hookLists.size(); ++h) {
        c._hookIndex[h] = static_cast<int>(_hookLists[h].list.size());
        _hookLists[h].list.push_back(&c);
        _hookLists[h].running.push_back(c._notified && c._started);
    }
}

// Must follow each change to _notified or _started, and come before the hook call, because the
// frame passes skip a component on this byte alone.
void Scene::UpdateRunning(Component& c) {
    const uint8_t running = c._notified && c._started;
    for (size_t h = 0; h < _hookLists.size(); ++h)
        if (c._hookIndex[h] >= 0) _hookLists[h].running[static_cast<size_t>(c._hookIndex[h])] = running;
}

void Scene::Unregister(Component& c) {
    if (c._registryIndex < 0) return;
    // The entry is nulled, not erased, because a pass may be walking the list by index right now.
    _registry[static_cast<size_t>(c._registryIndex)] = nullptr;
    c._registryIndex = -1;
    ++_holes;
    for (size_t h = 0; h < _hookLists.size(); ++h)
        if (c._hookIndex[h] >= 0) {
            _hookLists[h].list[static_cast<size_t>(c._hookIndex[h])] = nullptr;
            _hookLists[h].running[static_cast<size_t>(c._hookIndex[h])] = 0;
            c._hookIndex[h] = -1;
            ++_hookLists[h].holes;
        }
    // Inside a pass this is left to EndIteration, which compacts when the outermost pass ends.
    if (_iterating == 0) Compact();
}

void Scene::DropFrameHook(Component& c, Component::FrameHook hook) {
    const auto h = static_cast<size_t>(hook);
    // A second drop of the same hook must not count another hole.
    if (c._hookIndex[h] < 0) return;
    _hookLists[h].list[static_cast<size_t>(c._hookIndex[h])] = nullptr;
    _hookLists[h].running[static_cast<size_t>(c._hookIndex[h])] = 0;
    c._hookIndex[h] = -1;
    ++_hookLists[h].holes;
    if (_iterating == 0) Compact();
}

size_t Scene::hookListSize(Component::FrameHook hook) const {
    const HookList& l = _hookLists[static_cast<size_t>(hook)];
    return l.list.size() - l.holes;
}

void Scene::EndIteration() {
    if (--_iterating == 0) Compact();
}

// Only outside a pass, so indices stay stable while hooks run.
void Scene::Compact() {
    for (size_t h = 0; h < _hookLists.size(); ++h) {
        HookList& l = _hookLists[h];
        // Waits until at least a quarter of the entries are holes, so that single removals stay
        // cheap: of 100 entries, 24 holes are left alone (96 < 100) and 25 are closed.
        if (l.holes == 0 || l.holes * 4 < l.list.size()) continue;
        size_t w = 0;
        for (size_t i = 0; i < l.list.size(); ++i)
            if (Component* c = l.list[i]) {
                // The write position never passes the read position, so survivors shift down in
                // place and keep their creation order.
                c->_hookIndex[h] = static_cast<int>(w);
                l.running[w] = l.running[i];
                l.list[w++] = c;
            }
        l.list.resize(w);
        l.running.resize(w);
        l.holes = 0;
    }
    if (_holes == 0 || _holes * 4 < _registry.size()) return;
    size_t w = 0, startFrom = SIZE_MAX;
    for (size_t i = 0; i < _registry.size(); ++i)
        if (Component* c = _registry[i]) {
            // Carries the start mark over to the first survivor at or after it. With the mark at 5
            // and holes at 1 and 3, entry 5 moves to 3 and so does the mark; with no survivor
            // there it becomes SIZE_MAX, meaning nobody waits.
            if (i >= _startFrom && startFrom == SIZE_MAX) startFrom = w;
            c->_registryIndex = static_cast<int>(w);
            _registry[w++] = c;
        }
    _registry.resize(w);
    _holes = 0;
    _startFrom = startFrom;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (Transform* t : _roots)
        out.push_back(&t->sceneObject());
    return out;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // After this, "/Enemy" is the plain name "Enemy" and is looked for at any depth, not just
    // among the roots.
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        // Several roots may share a name, so the search goes on until one of them leads to an
        // active object.
        for (Transform* r : _roots) {
            if (r->sceneObject().name() != rootName) continue;
            Transform* t = r->Find(nameOrPath.substr(slash + 1));
            if (t && t->sceneObject().activeInHierarchy()) return &t->sceneObject();
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    VisitAll(false, [&](const SceneObject& o) {
        if (o.name() == nameOrPath) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    VisitAll(false, [&](const SceneObject& o) {
        if (o.CompareTag(tag)) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    VisitAll(false, [&](const SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

// Copies one object, its components and then its children, without calling any hook. References
// still point at the originals afterwards; InstantiateHeld remaps them from the pairs and list
// gathered here.
SceneObject& Scene::CopyTree(const SceneObject& original, Transform* parent, CloneContext& ctx,
                             std::vector<std::pair<const ComponentType*, Component*>>& copies) {
    SceneObject& copy = NewObject(original.name(), parent, false);
    copy._activeSelf = original._activeSelf;
    // NewObject may have marked the copy active. Propagate acts only on a change, so without this
    // reset Release would find nothing to do and the components would never wake.
    copy._activeInHierarchy = false;
    copy._tag = original._tag;
    copy._layer = original._layer;
    const Transform& ot = original._transform;
    copy._transform.SetLocalPositionAndRotation(ot.localPosition(), ot.localRotation());
    copy._transform.SetLocalScale(ot.localScale());
    ctx.Add(original, copy);
    copy._components.reserve(original._components.size());
    copy._transform._children.reserve(ot._children.size());
    for (const auto& c : original._components) {
        const ComponentType* type = ComponentTypes::Of(*c);
        if (!type || !type->clone) {
            const Component& unknown = *c;
            EngineLog::Error("Instantiate: cannot copy a component of unregistered type " +
                             std::string(typeid(unknown).name()) + " on \"" + original.name() + "\"");
            // The rest of the object is still copied; just this component is left out.
            continue;
        }
        std::unique_ptr<Component> cc = type->clone(*c);
        Component& placed = *cc;
        cc->_object = &copy;
        copy._components.push_back(std::move(cc));
        // Registered but not woken, unlike in Attach: that waits for Release.
        Register(placed);
        ctx.Add(*c, placed);
        copies.emplace_back(type, &placed);
    }
    for (Transform* child : ot._children)
        CopyTree(child->sceneObject(), &copy._transform, ctx, copies);
    return copy;
}

SceneObject& Scene::InstantiateHeld(const SceneObject& original, Transform* parent) {
    CloneContext ctx;
    std::vector<std::pair<const ComponentType*, Component*>> copies;
    // Sized up front, so the copy takes one block for its map.
    size_t objects = 0, components = 0;
    original.VisitTree(true, [&](const SceneObject& o) {
        ++objects;
        components += o.components().size();
        return true;
    });
    ctx.Reserve(objects + components);
    copies.reserve(components);
    SceneObject& root = CopyTree(original, parent, ctx, copies);
    // While this is set Propagate computes the tree as inactive, so the caller can reparent or
    // switch it without waking anything.
    root._held = true;
    // Remapping waits until the whole tree is copied, since a component may refer to an object
    // that is copied after it.
    for (auto& [type, to] : copies) {
        if (type->remap) type->remap(*to, ctx);
    }
    return root;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
    // The hook belongs to the original's scene, which need not be this one, and must finish before
    // the tree is measured and copied.
    if (const auto& before = original.scene()._beforeCopy) before(original);
    SceneObject& root = InstantiateHeld(original, parent);
    Release(root);
    return root;
}

SceneObject& Scene::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    if (const auto& before = original.scene()._beforeCopy) before(original);
    SceneObject& root = InstantiateHeld(original, parent);
    // Placed before Release, so Awake and OnEnable already see the final pose.
    root.transform().SetPositionAndRotation(position, rotation);
    Release(root);
    return root;
}

void Scene::Destroy(Object& target, float delay) {
    // Queueing a live target twice does no harm: the first destruction empties the second Ref, and
    // FlushDestroys skips it.
    if (!target.IsAlive()) return;
    if (delay > 0.0f)
        _delayedDestroy.push_back({Ref<Object>(target), delay});
    else
        _pendingDestroy.emplace_back(target);
}

void Scene::DestroyImmediate(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        if (o->_destroying) return;
        // Disable the whole tree first, then destroy bottom-up.
        o->_held = true;
        // Holding the root makes this compute it as inactive, and a SetActive from one of its
        // hooks cannot bring it back.
        Propagate(*o, false);
        DestroyTree(*o);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->_destroying || !c->_object) return;
        DestroyComponent(*c, true);
        auto& list = c->_object->_components;
        // Searched for only now, because the hooks just run may have added or removed components
        // and shifted its position.
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    } else {
        assert(false && "DestroyImmediate of an object that is neither a scene object nor a component");
    }
}

void Scene::DestroyComponent(Component& c, bool disable) {
    // Set first, so that neither Wake nor SetEnabled can enable the component again from within
    // its own last hooks.
    c._destroying = true;
    if (disable && c._notified) {
        c._notified = false;
        UpdateRunning(c);
        c.OnDisable();
    }
    // A component that never woke gets no OnDestroy. Refs to it still resolve during the hook, as
    // its lifetime ends only below.
    if (c._awoken) c.OnDestroy();
    Unregister(c);
    c.MarkDestroyed();
}

void Scene::DestroyTree(SceneObject& o) {
    o._destroying = true;
    // Re-reads the last child each time, since hooks may change the list. Each child leaves it by
    // detaching, which is what ends the loop.
    while (!o._transform._children.empty()) {
        Transform* child = o._transform._children.back();
        SceneObject& co = child->sceneObject();
        if (co._destroying) {
            // Already being destroyed further up the stack; just unlink it.
            child->Detach();
            continue;
        }
        DestroyTree(co);
    }
    for (size_t i = 0; i < o._components.size(); ++i)
        if (!o._components[i]->_destroying) DestroyComponent(*o._components[i], true);
    o.MarkDestroyed();
    o._transform.Detach();
    // Read after the hooks, because destroying other objects may have moved this one to another
    // slot.
    size_t idx = o._storageIndex;
    assert(_objects[idx].get() == &o);
    std::unique_ptr<SceneObject> owned = std::move(_objects[idx]);
    // The last object fills the gap: removing slot 2 of 5 moves slot 4 into 2. Storage order is
    // therefore not creation order.
    if (idx + 1 != _objects.size()) {
        _objects[idx] = std::move(_objects.back());
        _objects[idx]->_storageIndex = idx;
    }
    _objects.pop_back();
    // Frees the object only once _objects is consistent again.
    owned.reset();
}

void Scene::Clear() {
    // Also catches root objects that destroy hooks create while the scene is being emptied.
    while (!_roots.empty())
        DestroyImmediate(_roots.back()->sceneObject());
    _pendingDestroy.clear();
    _delayedDestroy.clear();
}

void Scene::FixedUpdate() {
    ForEachRunningIn(_hookLists[static_cast<size_t>(Component::FrameHook::FixedUpdate)],
                     [](Component& c) { c.FixedUpdate(); });
}

void Scene::StartAndUpdate() {
    ++_iterating;
    // Only from the first component that may wait for its Start: one enabled meanwhile at an
    // earlier index starts next frame, as it would in a pass over the whole registry.
    const size_t n = _registry.size();
    const size_t from = _startFrom;
    // Reset before the loop, so that a component enabled by a Start hook can set the mark again
    // for the next frame.
    _startFrom = SIZE_MAX;
    for (size_t i = from; i < n; ++i) {
        Component* c = _registry[i];
        // Inactive components are passed over without keeping the mark down; AwaitStart lowers it
        // when they are enabled.
        if (c && c->_notified && !c->_started) {
            c->_started = true;
            UpdateRunning(*c);
            c->Start();
        }
    }
    // No compaction here, because the Update pass that follows ends with it. Components started
    // above get their first Update in that same pass.
    --_iterating;
    ForEachRunningIn(_hookLists[static_cast<size_t>(Component::FrameHook::Update)],
                     [](Component& c) { c.Update(); });
}

void Scene::LateUpdate() {
    ForEachRunningIn(_hookLists[static_cast<size_t>(Component::FrameHook::LateUpdate)],
                     [](Component& c) { c.LateUpdate(); });
}

void Scene::FlushDestroys(float scaledDelta) {
    for (auto& d : _delayedDestroy) {
        // A delay of 1.0 with steps of 0.4 leaves 0.6, 0.2 and then -0.2, so the target goes on
        // the third flush. A delta of zero keeps it waiting.
        d.remaining -= scaledDelta;
        if (d.remaining <= 0.0f && d.target) _pendingDestroy.push_back(d.target);
    }
    std::erase_if(_delayedDestroy, [](const Delayed& d) { return d.remaining <= 0.0f || !d.target; });
    // Destroy hooks may queue more; those go at the end of this same frame.
    for (size_t i = 0; i < _pendingDestroy.size(); ++i)
        if (Object* o = _pendingDestroy[i].Get()) DestroyImmediate(*o);
    _pendingDestroy.clear();
}

void Scene::BroadcastApplicationPause(bool paused) {
    // Walks the registry rather than a hook list, so components that dropped their frame hooks are
    // told too.
    ForEachRunning([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
    ForEachRunning([](Component& c) { c.OnApplicationQuit(); });
}

} // namespace Platform
