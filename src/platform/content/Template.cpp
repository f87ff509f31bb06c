#include "platform/content/Template.h"

#include "platform/log/EngineLog.h"

namespace Platform {

BOWMAN_REGISTER(Template, "Template");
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
