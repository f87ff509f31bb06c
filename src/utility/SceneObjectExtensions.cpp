/*
 * Destroys, shuffles and names scene objects by walking the transform tree; destruction is handed
 * to the scene that owns the object.
 */
#include "utility/SceneObjectExtensions.h"

#include "platform/scene/Scene.h"
#include "utility/RandomDraw.h"

#include <vector>

namespace Norvane::Systems::Utility {

using Platform::SceneObject;
using Platform::Transform;

void Destroy(SceneObject& obj) {
    obj.scene().Destroy(obj);
}

void DestroyImmediate(SceneObject& obj) {
    Destroy(obj);
}

void DestroyAllChildren(SceneObject& obj) {
    // The loop runs over its own copy of the list, so changes to the children cannot disturb it.
    const std::vector<Transform*> children = obj.transform().children();
    for (Transform* child : children)
        Destroy(child->sceneObject());
}

void DestroyImmediateAllChildren(SceneObject& obj) {
    const std::vector<Transform*> children = obj.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        DestroyImmediate((*it)->sceneObject());
}

void ShuffleChildren(SceneObject& obj) {
    Transform& t = obj.transform();
    const size_t n = static_cast<size_t>(t.childCount());
    // Without children the loop never runs, so DrawIndex is not asked to draw from zero.
    for (int i = 0; i < t.childCount(); ++i)
        t.GetChild(i)->SetSiblingIndex(static_cast<int>(DrawIndex(n)));
}

std::string Hierarchy(const SceneObject& obj) {
    std::string path = obj.name();
    // Walks upwards and puts each name in front, so the topmost ancestor ends up first.
    for (const Transform* p = obj.transform().parent(); p; p = p->parent())
        path = p->sceneObject().name() + " -> " + path;
    return path;
}

} // namespace Norvane::Systems::Utility
