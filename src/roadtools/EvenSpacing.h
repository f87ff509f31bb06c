#pragma once
// Points at an even spacing along a chain of cubic bezier segments, walking each segment in
// small steps and carrying the distance walked since the last point across segments.
#include "roadtools/CurvedRoadBezier.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace BezierCurvedRoad {

// Zero for a vector too short to have a direction.
template <class V> V SafeNormalise(V v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : V(0.0f);
}

// Settings that would make more points than this, or walk more steps than MaxSpacingSteps, are
// refused rather than left to run for minutes.
inline constexpr double MaxSpacedPoints = 1e6;
inline constexpr double MaxSpacingSteps = 1e7;

// `segment(i)` gives the four points of segment i. `lastLength`, when given, receives the
// estimated length of the last segment walked. The first point is `first`; a segment end is
// emitted only where it falls on a spacing mark. std::invalid_argument for a spacing that is
// not above 0 or settings beyond the limits above.
template <class V, class SegmentFn>
std::vector<V> EvenlySpacedPoints(V first, int numSegments, SegmentFn segment, float spacing,
                                  float resolution, float* lastLength = nullptr) {
    // A spacing of zero or less would emit points forever.
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        throw std::invalid_argument("Even spacing needs a spacing above 0, not " + std::to_string(spacing));
    // The estimated length of each segment and the steps its walk takes (at least one, so that
    // a zero or negative resolution cannot stall it), checked before anything is walked.
    std::vector<double> lengths, divisions;
    double total = 0.0, steps = 0.0;
    for (int i = 0; i < numSegments; ++i) {
        const std::array<V, 4> p = segment(i);
        const double controlNet =
            glm::distance(p[0], p[1]) + glm::distance(p[1], p[2]) + glm::distance(p[2], p[3]);
        const double length = glm::distance(p[0], p[3]) + controlNet / 2.0;
        lengths.push_back(length);
        divisions.push_back(std::max(1.0, std::ceil(length * static_cast<double>(resolution) * 10.0)));
        total += length;
        steps += divisions.back();
    }
    if (!std::isfinite(total) || total / spacing > MaxSpacedPoints)
        throw std::invalid_argument("a spacing of " + std::to_string(spacing) + " along " +
                                    std::to_string(total) + " m would make more than " +
                                    std::to_string(static_cast<int>(MaxSpacedPoints)) + " points");
    if (!(steps <= MaxSpacingSteps))
        throw std::invalid_argument("a resolution of " + std::to_string(resolution) + " along " +
                                    std::to_string(total) + " m would take more than " +
                                    std::to_string(static_cast<int>(MaxSpacingSteps)) + " steps");
    std::vector<V> result{first};
    V previous = first;
    float carried = 0.0f;
    for (int i = 0; i < numSegments; ++i) {
        const std::array<V, 4> p = segment(i);
        if (lastLength) *lastLength = static_cast<float>(lengths[static_cast<size_t>(i)]);
        // Counted in whole steps: a float t plus a tiny step can stop advancing.
        const auto count = static_cast<int64_t>(divisions[static_cast<size_t>(i)]);
        for (int64_t k = 1; k <= count; ++k) {
            const float t = static_cast<float>(static_cast<double>(k) / static_cast<double>(count));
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
