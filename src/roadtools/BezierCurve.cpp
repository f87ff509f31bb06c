/*
 * Reads cubic segments out of a flat point list and samples them into a polyline in world space.
 * Neighbouring segments share an anchor, so each segment starts three indices after the one
 * before. The component's position is added while sampling; the stored points stay offsets.
 */
#include "roadtools/BezierCurve.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Transform.h"
#include "roadtools/CurvedRoadBezier.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace BezierCurvedRoad {

using Platform::Vector3;

void BezierPath::DescribeContent(Platform::TypeBuilder<BezierPath>& t) {
    t.Field("points", &BezierPath::points);
    t.Field("isClosed", &BezierPath::isClosed);
}

void BezierCurve::DescribeContent(Platform::TypeBuilder<BezierCurve>& t) {
    t.Field("path", &BezierCurve::path);
    t.Field("subdivisions", &BezierCurve::subdivisions);
}

Vector3 BezierPath::GetPoint(int i) const {
    if (i < 0 || i >= NumPoints())
        throw std::out_of_range("BezierPath: point " + std::to_string(i) + " of " +
                                std::to_string(NumPoints()));
    return points[static_cast<size_t>(i)];
}

std::array<Vector3, 4> BezierPath::GetPointsInSegment(int i) const {
    const int count = NumPoints();
    // The modulo closes the loop: with 6 points, segment 1 uses points 3, 4, 5 and 0. On an empty
    // list the first GetPoint throws before the modulo by zero is reached, as braces evaluate left
    // to right.
    return {GetPoint(i * 3), GetPoint(i * 3 + 1), GetPoint(i * 3 + 2), GetPoint((i * 3 + 3) % count)};
}

Polyline BezierCurve::polyline() const {
    Polyline line;
    if (path.points.empty()) return line;
    const Vector3 origin = transform().position();
    // Zero or negative subdivisions count as one straight piece per segment.
    const int steps = std::max(1, subdivisions);
    for (int s = 0; s < path.NumSegments(); ++s) {
        const auto p = path.GetPointsInSegment(s);
        // Stops short of t = 1, which is the next segment's start, so joints are not doubled. Two
        // segments of 20 steps give 40 vertices, and the end point added below makes 41.
        for (int k = 0; k < steps; ++k)
            line.vertices.push_back(origin + CurvedRoadBezier::EvaluateCubic(p[0], p[1], p[2], p[3],
                                                                             static_cast<float>(k) / steps));
    }
    line.vertices.push_back(origin + (path.isClosed ? path.points.front() : path.points.back()));
    return line;
}

} // namespace BezierCurvedRoad
