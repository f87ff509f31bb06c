/*
 * Holds the active and enabled switches of objects and components and passes each change to the
 * Scene, which keeps the registry and wakes components. Attach registers a component first and
 * wakes it only if its object is active in the hierarchy; otherwise Propagate does so later.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

namespace Platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : Object(std::move(name)), _scene(&scene), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* p = _transform.parent();
    _scene->Propagate(*this, p ? p->sceneObject()._activeInHierarchy : true);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    _components.push_back(std::move(component));
    _scene->Register(c);
    if (_activeInHierarchy) _scene->Wake(c);
    return c;
}

Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}
Component::~Component() = default;

void Component::DropFrameHook(FrameHook hook) {
    if (_object) _object->scene().DropFrameHook(*this, hook);
}

Transform& Component::transform() const {
    return _object->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Just the flag is kept in this case; Wake reads it once the object becomes active.
    if (!_object || !_object->activeInHierarchy() || _destroying) return;
    if (enabled && !_notified) {
        // Set before OnEnable, so a nested call cannot notify twice.
        _notified = true;
        _object->scene().UpdateRunning(*this);
        _object->scene().AwaitStart(*this);
        OnEnable();
    } else if (!enabled && _notified) {
        _notified = false;
        _object->scene().UpdateRunning(*this);
        OnDisable();
    }
}

void SceneObject::RenewLifetimes() {
    Renew();
    // Components have lifetimes of their own, so Refs to them would otherwise outlast the reuse.
    for (const auto& c : _components)
        c->Renew();
}

} // namespace Platform
