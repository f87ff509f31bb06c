/*
 * Copies a template's held tree into a scene under an optional parent, or logs an error and
 * returns null when the template has no root.
 */
#include "platform/content/Template.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

namespace Platform {

void Template::DescribeContent(TypeBuilder<Template>&) {}

SceneObject* Template::Instantiate(Scene& scene, Transform* parent) const {
    SceneObject* original = _root.Get();
    if (!original) {
        EngineLog::Error("Template \"" + name() + "\" has no content to instantiate");
        return nullptr;
    }
    return &scene.Instantiate(*original, parent);
}

} // namespace Platform
