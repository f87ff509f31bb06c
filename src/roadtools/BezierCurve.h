#pragma once
// A component holding a bezier path in 3D and the polyline sampled from it. The path's points
// are offsets from the component's world position, laid out as in CurvedRoadPath (anchors at
// every third index; a closed path's last segment returns to point 0).
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <array>
#include <vector>

namespace BezierCurvedRoad {

class BezierPath {
public:
    BOWMAN_CONTENT(BezierPath);

    std::vector<Platform::Vector3> points;
    bool isClosed = false;

    int NumPoints() const { return static_cast<int>(points.size()); }
    // std::out_of_range outside the list.
    Platform::Vector3 GetPoint(int i) const;
    int NumSegments() const { return NumPoints() / 3; }
    std::array<Platform::Vector3, 4> GetPointsInSegment(int i) const;
};

struct Polyline {
    // World positions.
    std::vector<Platform::Vector3> vertices;

    int NumVertices() const { return static_cast<int>(vertices.size()); }
    Platform::Vector3 GetVertex(int i) const { return vertices.at(static_cast<size_t>(i)); }
};

class BezierCurve : public Platform::Component {
public:
    BOWMAN_CONTENT(BezierCurve);

    BezierPath path;
    // Straight pieces per segment in the polyline.
    int subdivisions = 20;

    const BezierPath& bezierPath() const { return path; }
    // Sampled from the path at the component's current world position: `subdivisions` even
    // steps of t per segment, ending at the path's last point (at point 0 again when closed).
    Polyline polyline() const;
};

} // namespace BezierCurvedRoad
