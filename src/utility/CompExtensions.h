#pragma once
#include "platform/scene/SceneObject.h"

namespace Norvane::Systems::Utility {

// The T on the component's scene object, added when there is none.
template <class T> T& GetOrAddComponent(const Platform::Component& component) {
    if (T* existing = component.GetComponent<T>()) return *existing;
    return component.sceneObject().AddComponent<T>();
}

} // namespace Norvane::Systems::Utility
