#pragma once
// A node tree loaded from content that is never live: copies of it are.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

class Template : public Asset {
    BOWMAN_CONTENT(Template);

public:
    using Asset::Asset;

    // The held root of the tree (it never wakes); null only for a template made outside content.
    SceneObject* root() const { return _root.Get(); }
    void SetRoot(SceneObject& root) { _root = Ref<SceneObject>(&root); }

    // A live copy under `parent`: Awake and OnEnable run once the whole copy is built.
    SceneObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;
    SceneObject* Instantiate(Transform* parent = nullptr) const {
        return Instantiate(Scene::Current(), parent);
    }

private:
    Ref<SceneObject> _root;
};

} // namespace Platform
