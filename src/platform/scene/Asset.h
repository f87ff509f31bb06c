#pragma once
// A named, shared data object that lives outside any scene, from content load to unload.
#include "platform/scene/Object.h"

namespace Platform {

class Asset : public Object {
public:
    using Object::Object;
    Asset(const Asset&) = default;

    // Called once every asset of the content is loaded (references resolved), and on unload.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
};

} // namespace Platform
