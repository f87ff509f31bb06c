#pragma once
// A light: directional (the sun, along its object's forward; it alone casts shadows), point
// (from its object's position, fading to nothing at `range`) or spot.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Component.h"

namespace Platform {

enum class LightType { Directional, Point, Spot };
BOWMAN_ENUM(LightType, {{"Directional", LightType::Directional},
                        {"Point", LightType::Point},
                        {"Spot", LightType::Spot}});
enum class LightShadows { None, Hard, Soft };
BOWMAN_ENUM(LightShadows,
            {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});

class Light : public Component {
    BOWMAN_CONTENT(Light);

public:
    LightType type = LightType::Directional;
    Color color{1.0f};
    float intensity = 1.0f;
    // Metres, for point and spot lights.
    float range = 10.0f;
    // Full cone angle in degrees, for spot lights.
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    // 0 = no darkening in shadow, 1 = none of this light in shadow.
    float shadowStrength = 0.8f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
