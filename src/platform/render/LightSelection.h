#pragma once
// Which point and spot lights light a view when there are more than one draw takes: those that
// light most of what the camera sees, the last of them dimmed as it nears the first left out,
// so a lamp fades rather than pops as the camera moves the choice from one lamp to another.
#include "platform/math/Math.h"
#include "platform/render/Frustum.h"

#include <vector>

namespace Platform {

// A point or spot light as the choice sees it.
struct LocalLight {
    Vector3 position{0.0f};
    // Metres; nothing beyond is lit.
    float range = 0.0f;
    // Intensity times the colour's strongest channel.
    float brightness = 0.0f;
};

struct LocalLightPick {
    // Into the lights handed to PickLocalLights.
    int index = 0;
    float score = 0.0f;
    // 0 to 1, what the light's colour is scaled by this frame.
    float weight = 1.0f;
};

// A spot light as the choice sees it: the smallest sphere around its cone, from `apex` along the
// unit `axis` for `range` metres, `halfAngle` degrees wide each side.
LocalLight SpotReach(const Vector3& apex, const Vector3& axis, float range, float halfAngle,
                     float brightness);

// How much of the view from `eye` a light lights: its brightness times how large its reach
// looks from there (1 inside the reach, falling as the square of the distance far away).
float LocalLightScore(const LocalLight& light, const Vector3& eye);

// Up to `limit` of `lights` whose reach touches `frustum`, best first (by their score, lowered
// as their reach leaves the view). The chosen are written to
// `picks`, whose storage is kept from call to call, so a steady frame allocates nothing.
void PickLocalLights(const std::vector<LocalLight>& lights, const Frustum& frustum, const Vector3& eye,
                     int limit, std::vector<LocalLightPick>& picks);

} // namespace Platform
