#pragma once
// Ambient light, sky colours and fog of the scene. The last enabled one counts, so a level can
// carry its own look over the main scene's and leave it behind when it goes.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };
BOWMAN_ENUM(FogMode, {{"Linear", FogMode::Linear},
                      {"Exponential", FogMode::Exponential},
                      {"ExponentialSquared", FogMode::ExponentialSquared}});

class RenderSettings : public Component {
    BOWMAN_CONTENT(RenderSettings);

public:
    // Light from above and from below, blended by a surface's facing.
    Color ambientSkyColor{0.45f, 0.5f, 0.6f, 1.0f};
    Color ambientGroundColor{0.25f, 0.22f, 0.2f, 1.0f};
    // The sky behind everything: top of the dome, the horizon, and below it.
    Color skyColor{0.33f, 0.56f, 0.87f, 1.0f};
    Color horizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    Color groundColor{0.4f, 0.38f, 0.35f, 1.0f};
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogDensity = 0.01f;
    float fogStartDistance = 30.0f;
    float fogEndDistance = 150.0f;
    // Metres from the camera that shadows reach.
    float shadowDistance = 40.0f;

    // The settings in effect: the first enabled component, else the defaults above.
    static const RenderSettings& Current();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
