/*
 * Names the scene's look settings for content and picks the ones in effect. Enabled components
 * stand in RenderModule's list in enabling order, and the last one wins. Enable A and then B, and
 * B counts; disable B, and A counts again.
 */
#include "platform/render/RenderSettings.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/RenderModule.h"

namespace Platform {

void RenderSettings::DescribeContent(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientSkyColor", &RenderSettings::ambientSkyColor);
    t.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
    t.Field("skyColor", &RenderSettings::skyColor);
    t.Field("horizonColor", &RenderSettings::horizonColor);
    t.Field("groundColor", &RenderSettings::groundColor);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogMode", &RenderSettings::fogMode);
    t.Field("fogDensity", &RenderSettings::fogDensity);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("shadowDistance", &RenderSettings::shadowDistance);
}

// The result may be a live component, so ask again rather than keep the reference. The defaults
// object is never enabled and so never enters the list.
const RenderSettings& RenderSettings::Current() {
    static const RenderSettings defaults;
    RenderModule* m = RenderModule::Find();
    RenderSettings* s = m ? m->settings() : nullptr;
    return s ? *s : defaults;
}

void RenderSettings::OnEnable() {
    RenderModule::Add(RenderModule::Get()._settings, *this);
}
void RenderSettings::OnDisable() {
    // Uses Find rather than Get, so that a component going away does not add a module.
    if (RenderModule* m = RenderModule::Find()) RenderModule::Remove(m->_settings, *this);
}

} // namespace Platform
