#pragma once
// Base of components meant to exist once: the first one created is the instance, a later one
// removes its own scene object.
#include "core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Systems::Utility {

template <class T> class Singleton : public Platform::Component {
public:
    // Kept across scene changes (the engine runs one scene, so this is a marker for content).
    bool dontDestroyOnLoad = false;

    // The registered instance, else the first active one in the scene (which becomes it).
    static T* Instance() {
        if (!_instance) _instance = Platform::Ref<T>(Search());
        return _instance.Get();
    }

    // False for a later one, which removes itself and must do nothing more: subclasses that
    // override a hook call the base Awake first and return from every hook when this is false.
    bool isInstance() const { return _instance.Get() == this; }

    void Awake() override {
        if (!_instance) _instance = Platform::Ref<T>(dynamic_cast<T*>(this));
        if (!_instance) _instance = Platform::Ref<T>(Search());
        if (!isInstance()) {
            Log::Warning("Destroying this instance because I found another.");
            sceneObject().scene().Destroy(sceneObject());
        }
    }
    // Only the instance's going clears it; the next Instance() searches again.
    void OnDestroy() override {
        if (isInstance()) _instance.Reset();
    }

private:
    static T* Search() {
        if (!Platform::Engine::HasCurrent()) return nullptr;
        return Platform::Engine::Current().scene().template FindObjectOfType<T>();
    }

    inline static Platform::Ref<T> _instance;
};

} // namespace Norvane::Systems::Utility
