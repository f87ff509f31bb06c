#pragma once
// An editable path of cubic bezier segments in the plane. Anchors sit at the indices divisible
// by 3; the point after an anchor is its outgoing control, the point before it its incoming
// control. An open path of n segments has 3n + 1 points; a closed one 3n, its last two points
// being the last anchor's outgoing and anchor 0's incoming control.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"

#include <array>
#include <vector>

namespace BezierCurvedRoad {

class CurvedRoadPath {
public:
    BOWMAN_CONTENT(CurvedRoadPath);

    std::vector<Platform::Vector2> points;
    bool isClosed = false;
    bool autoSetControlPoints = false;

    // No points: a path read from content brings its own.
    CurvedRoadPath() = default;
    // One segment from centre + (-1, 0) to centre + (1, 0).
    explicit CurvedRoadPath(Platform::Vector2 centre);

    // Estimated length of the last segment walked by the latest even-spacing computation.
    float Length() const { return _length; }
    // std::out_of_range outside the list.
    Platform::Vector2 operator[](int i) const;

    bool IsClosed() const { return isClosed; }
    // Closing adds the two controls of the closing segment; opening removes them.
    void SetIsClosed(bool closed);
    bool AutoSetControlPoints() const { return autoSetControlPoints; }
    // Switching it on places every control point.
    void SetAutoSetControlPoints(bool autoSet);

    int NumPoints() const { return static_cast<int>(points.size()); }
    int NumSegments() const { return NumPoints() / 3; }

    // A new last anchor (on a closed path, the new anchor goes into the closing segment).
    void AddSegment(Platform::Vector2 anchorPos);
    // A new anchor between the two controls of segment `segmentIndex`.
    void SplitSegment(Platform::Vector2 anchorPos, int segmentIndex);
    // Removes an anchor and its controls, unless that would leave too few segments.
    void DeleteSegment(int anchorIndex);
    // Moves point i; in manual mode an anchor carries its controls along and a control keeps the
    // opposite one collinear through their anchor.
    void MovePoint(int i, Platform::Vector2 pos);

    std::array<Platform::Vector2, 4> GetPointsInSegment(int i) const;
    // The entries at the same indices of a 3D list laid out like this path.
    std::array<Platform::Vector3, 4> GetPointsInSegment(int i,
                                                        const std::vector<Platform::Vector3>& points) const;

    // Points along the path, `spacing` apart (std::invalid_argument unless spacing > 0);
    // `resolution` sets how finely each segment is walked. Empty for a path with no points.
    std::vector<Platform::Vector2> CalculateEvenlySpacedPoints(float spacing, float resolution = 1.0f);
    std::vector<Platform::Vector3> CalculateEvenlySpacedPoints(const std::vector<Platform::Vector3>& points,
                                                               float spacing, float resolution = 1.0f);

private:
    void AutoSetAllAffectedControlPoints(int updatedAnchorIndex);
    void AutoSetAllControlPoints();
    void AutoSetAnchorControlPoints(int anchorIndex);
    void AutoSetStartAndEndControls();
    int LoopIndex(int i) const;
    Platform::Vector2& At(int i);

    float _length = 0.0f;
};

} // namespace BezierCurvedRoad
