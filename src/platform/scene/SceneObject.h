#pragma once
// A node of the scene: a transform, components in order, a tag, a layer and an active flag.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every parent active (and not still under construction).
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Constructs a component in place; it wakes at once when this object is active.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first, parents before children.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            for (const auto& c : o._components)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then up the parents.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Renews this object and its components (not its children): for an object taken back
    // into a pool, which must read as destroyed to whoever held it.
    void RenewLifetimes();

    // Visits this object and its descendants depth first while `fn` returns true; inactive
    // subtrees are skipped unless `includeInactive`.
    template <class Fn> bool VisitTree(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!fn(*this)) return false;
        for (Transform* c : _transform.children())
            if (!c->sceneObject().VisitTree(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component);

    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _held = false; // under construction: no hooks until released
    bool _destroying = false;
    size_t _storageIndex = 0;
};

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return _object->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

} // namespace Platform
