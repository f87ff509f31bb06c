#pragma once
// Points at an even spacing along a chain of cubic bezier segments, walking each segment in
// small steps and carrying the distance walked since the last point across segments.
#include "roadtools/CurvedRoadBezier.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace BezierCurvedRoad {

// Zero for a vector too short to have a direction.
template <class V> V SafeNormalise(V v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : V(0.0f);
}

// `segment(i)` gives the four points of segment i. `lastLength`, when given, receives the
// estimated length of the last segment walked. The first point is `first`; a segment end is
// emitted only where it falls on a spacing mark.
template <class V, class SegmentFn>
std::vector<V> EvenlySpacedPoints(V first, int numSegments, SegmentFn segment, float spacing,
                                  float resolution, float* lastLength = nullptr) {
    // A spacing of zero or less would emit points forever.
    if (!(spacing > 0.0f))
        throw std::invalid_argument("Even spacing needs a spacing above 0, not " + std::to_string(spacing));
    std::vector<V> result{first};
    V previous = first;
    float carried = 0.0f;
    for (int i = 0; i < numSegments; ++i) {
        const std::array<V, 4> p = segment(i);
        const float controlNet =
            glm::distance(p[0], p[1]) + glm::distance(p[1], p[2]) + glm::distance(p[2], p[3]);
        const float length = glm::distance(p[0], p[3]) + controlNet / 2.0f;
        if (lastLength) *lastLength = length;
        // At least one step, so that a zero or negative resolution cannot stall the walk.
        const float divisions = std::max(1.0f, std::ceil(length * resolution * 10.0f));
        const float step = 1.0f / divisions;
        float t = 0.0f;
        while (t <= 1.0f) {
            t += step;
            const V q = CurvedRoadBezier::EvaluateCubic(p[0], p[1], p[2], p[3], t);
            carried += glm::distance(previous, q);
            while (carried >= spacing) {
                const float overshoot = carried - spacing;
                const V point = q + SafeNormalise(previous - q) * overshoot;
                result.push_back(point);
                carried = overshoot;
                previous = point;
            }
            previous = q;
        }
    }
    return result;
}

} // namespace BezierCurvedRoad
