#include "platform/render/LightSelection.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// A chosen light reaches full strength once it scores this much above the best one left out.
constexpr float FadeMargin = 0.5f;

float SmoothStep(float edge0, float edge1, float x) {
    const float t = Mathf::InverseLerp(edge0, edge1, x);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

LocalLight SpotReach(const Vector3& apex, const Vector3& axis, float range, float halfAngle,
                     float brightness) {
    const float cosine = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 90.0f)));
    // A narrow cone's sphere passes through the apex and the rim; a wide one's is the rim's circle.
    if (cosine >= std::sqrt(0.5f)) {
        const float radius = range / (2.0f * cosine);
        return {.position = apex + axis * radius, .range = radius, .brightness = brightness};
    }
    return {.position = apex + axis * (range * cosine),
            .range = range * std::sqrt(1.0f - cosine * cosine),
            .brightness = brightness};
}

float LocalLightScore(const LocalLight& light, const Vector3& eye) {
    const Vector3 d = light.position - eye;
    const float r2 = light.range * light.range;
    return light.brightness * r2 / (glm::dot(d, d) + r2);
}

void PickLocalLights(const std::vector<LocalLight>& lights, const Frustum& frustum, const Vector3& eye,
                     int limit, std::vector<LocalLightPick>& picks) {
    picks.clear();
    if (limit <= 0) return;
    for (size_t i = 0; i < lights.size(); ++i) {
        const LocalLight& l = lights[i];
        if (l.range <= 0.0f || l.brightness <= 0.0f) continue;
        // A light leaving the view loses its score gradually, so the next one comes in by degrees.
        const float inView = Mathf::Clamp01(frustum.Depth(l.position, l.range) / (0.5f * l.range));
        if (inView <= 0.0f) continue;
        picks.push_back({.index = static_cast<int>(i), .score = LocalLightScore(l, eye) * inView});
    }
    const size_t keep = static_cast<size_t>(limit);
    const size_t ranked = std::min(picks.size(), keep + 1);
    // Ties go to the earlier light, so the choice does not flicker between equals.
    std::partial_sort(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(ranked), picks.end(),
                      [](const LocalLightPick& a, const LocalLightPick& b) {
                          return a.score != b.score ? a.score > b.score : a.index < b.index;
                      });
    if (picks.size() <= keep) return;
    // The weight reaches 0 just where a light swaps places with the best one left out, so the
    // swap changes nothing on screen.
    const float cut = picks[keep].score;
    picks.resize(keep);
    for (LocalLightPick& p : picks)
        p.weight = SmoothStep(cut, cut * (1.0f + FadeMargin), p.score);
}

} // namespace Platform
