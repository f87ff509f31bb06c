/*
 * Describes a light's content fields and keeps the render module's list of lights in step with
 * which lights are enabled.
 */
#include "platform/render/Light.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/RenderModule.h"

namespace Platform {

void Light::DescribeContent(TypeBuilder<Light>& t) {
    // "type" names the component in content.
    t.Field("lightType", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnable() {
    RenderModule::Add(RenderModule::Get()._lights, *this);
}
void Light::OnDisable() {
    // Find may give null, unlike the Get used on enabling, so a light disabled without a module
    // has nothing to leave.
    if (RenderModule* m = RenderModule::Find()) RenderModule::Remove(m->_lights, *this);
}

} // namespace Platform
