#pragma once
// A camera shake: GenerateImpulse() starts one that every brain adds to its output, swinging
// up to `amplitude` metres along the camera's right and up axes `frequency` times a second and
// dying away to nothing over `duration` seconds. Content:
//   {"type": "ImpulseSource", "amplitude": 0.15, "frequency": 12, "duration": 0.6}
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {

class ImpulseSource : public Component {
    BOWMAN_CONTENT(ImpulseSource);

public:
    float amplitude = 0.2f;
    float frequency = 10.0f;
    float duration = 0.5f;
    // Shakes on real time instead of game time (slow motion would otherwise stretch it).
    bool ignoreTimeScale = false;

    void GenerateImpulse();
};

} // namespace Platform
