/*
 * Edits a bezier path held as one flat list of points and hands out its segments. Edits change the
 * list in place; with automatic controls on, adding, splitting and moving re-derive the controls
 * around the touched anchor, and otherwise handles are mirrored or carried along by hand.
 * Neighbour lookups go through LoopIndex, so one piece of code serves open and closed paths. The
 * even-spacing methods pass segments to EvenlySpacedPoints, which writes a segment length back
 * into _length.
 */
#include "roadtools/CurvedRoadPath.h"

#include "platform/content/FieldCodecs.h"
#include "roadtools/EvenSpacing.h"

#include <stdexcept>
#include <string>

namespace BezierCurvedRoad {

using Platform::Vector2;
using Platform::Vector3;

void CurvedRoadPath::DescribeContent(Platform::TypeBuilder<CurvedRoadPath>& t) {
    t.Field("points", &CurvedRoadPath::points);
    t.Field("isClosed", &CurvedRoadPath::isClosed);
    t.Field("autoSetControlPoints", &CurvedRoadPath::autoSetControlPoints);
    t.Field("_length", &CurvedRoadPath::_length);
}

CurvedRoadPath::CurvedRoadPath(Vector2 centre)
    : points{centre + Vector2(-1.0f, 0.0f), centre + Vector2(-0.5f, 0.5f), centre + Vector2(0.5f, -0.5f),
             centre + Vector2(1.0f, 0.0f)} {}

Vector2 CurvedRoadPath::operator[](int i) const {
    if (i < 0 || i >= NumPoints())
        throw std::out_of_range("CurvedRoadPath: point " + std::to_string(i) + " of " +
                                std::to_string(NumPoints()));
    return points[static_cast<size_t>(i)];
}

// The reference points into the vector, so it must not be kept across a push_back, insert or
// erase.
Vector2& CurvedRoadPath::At(int i) {
    if (i < 0 || i >= NumPoints())
        throw std::out_of_range("CurvedRoadPath: point " + std::to_string(i) + " of " +
                                std::to_string(NumPoints()));
    return points[static_cast<size_t>(i)];
}

// Adding the count first lets slightly negative indices wrap, since % keeps the sign in C++: with
// 6 points, -1 gives 5, -3 gives 3 and 6 gives 0. It holds down to -count. An empty path gives 0
// instead of dividing by zero.
int CurvedRoadPath::LoopIndex(int i) const {
    const int count = NumPoints();
    return count == 0 ? 0 : (i + count) % count;
}

void CurvedRoadPath::SetIsClosed(bool closed) {
    if (closed == isClosed) return;
    if (NumPoints() < 4)
        throw std::logic_error("CurvedRoadPath: a path of " + std::to_string(NumPoints()) +
                               " points has no segment to close or open");
    // Set after the size check, so a refused call leaves the path as it was, and before the
    // AutoSet calls, which wrap around only when this flag is set.
    isClosed = closed;
    if (isClosed) {
        const Vector2 last = points.back(), secondLast = points[points.size() - 2];
        // Both new controls are reflections, which keeps the curve smooth at the join. With
        // anchors (-1, 0) and (1, 0) and controls (-0.5, 0.5) and (0.5, -0.5), the last anchor
        // gets (1.5, 0.5) and anchor 0 gets (-1.5, -0.5).
        points.push_back(last * 2.0f - secondLast);
        points.push_back(points[0] * 2.0f - points[1]);
        if (autoSetControlPoints) {
            AutoSetAnchorControlPoints(0);
            // With the two controls appended the last anchor is third from the end: index 3 of 6.
            AutoSetAnchorControlPoints(NumPoints() - 3);
        }
    } else {
        // Back from 3n to 3n + 1 points, so the list ends on an anchor again.
        points.resize(points.size() - 2);
        if (autoSetControlPoints) AutoSetStartAndEndControls();
    }
}

void CurvedRoadPath::SetAutoSetControlPoints(bool autoSet) {
    if (autoSet == autoSetControlPoints) return;
    autoSetControlPoints = autoSet;
    if (autoSetControlPoints) AutoSetAllControlPoints();
}

void CurvedRoadPath::AddSegment(Vector2 anchorPos) {
    // Appending after the closing controls would put the new anchor off the every-third-point
    // layout; on a loop the new anchor goes into the closing segment instead.
    if (isClosed) {
        SplitSegment(anchorPos, NumSegments() - 1);
        return;
    }
    if (NumPoints() < 2)
        throw std::logic_error("CurvedRoadPath: a path needs an anchor and a control to extend");
    const Vector2 last = points.back(), secondLast = points[points.size() - 2];
    points.push_back(last * 2.0f - secondLast);
    // points.back() is now the control pushed just above, so the incoming control lands halfway
    // between it and the new anchor. Extending from (1, 0) with previous control (0.5, -0.5) to
    // (3, 0) adds (1.5, 0.5), (2.25, 0.25) and (3, 0).
    points.push_back((points.back() + anchorPos) * 0.5f);
    points.push_back(anchorPos);
    if (autoSetControlPoints) AutoSetAllAffectedControlPoints(NumPoints() - 1);
}

void CurvedRoadPath::SplitSegment(Vector2 anchorPos, int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= NumSegments())
        throw std::out_of_range("CurvedRoadPath: segment " + std::to_string(segmentIndex) + " of " +
                                std::to_string(NumSegments()));
    // The insertion goes right after the segment's outgoing control. Splitting segment 0 puts the
    // new trio at 2, 3 and 4 and pushes the old incoming control to 5, where it still precedes its
    // anchor.
    const auto at = points.begin() + segmentIndex * 3 + 2;
    // The zero vectors only hold the places of the new anchor's controls; both branches below
    // overwrite them.
    points.insert(at, {Vector2(0.0f), anchorPos, Vector2(0.0f)});
    const int anchor = segmentIndex * 3 + 3;
    if (autoSetControlPoints)
        AutoSetAllAffectedControlPoints(anchor);
    else
        AutoSetAnchorControlPoints(anchor);
}

void CurvedRoadPath::DeleteSegment(int anchorIndex) {
    // A closed path keeps at least two segments and an open one at least one. This test comes
    // first, so on a path that short even an invalid index returns quietly.
    if (!(NumSegments() > 2 || (!isClosed && NumSegments() > 1))) return;
    // Removing around a control point would shift every later anchor off the layout.
    if (anchorIndex < 0 || anchorIndex >= NumPoints() || anchorIndex % 3 != 0)
        throw std::invalid_argument("CurvedRoadPath: point " + std::to_string(anchorIndex) +
                                    " is not an anchor");
    const auto begin = points.begin();
    if (anchorIndex == 0) {
        // Anchor 0's incoming control lives at the end of the list. Once the first three points
        // go, old anchor 3 becomes anchor 0, so its incoming control, points[2], has to be moved
        // to the end before the erase.
        if (isClosed) points.back() = points[2];
        points.erase(begin, begin + 3);
    } else if (anchorIndex == NumPoints() - 1 && !isClosed) {
        // The last anchor of an open path has no outgoing control, so the previous anchor's
        // outgoing one goes with it: of 7 points, 4, 5 and 6 are removed.
        points.erase(begin + anchorIndex - 2, begin + anchorIndex + 1);
    } else {
        points.erase(begin + anchorIndex - 1, begin + anchorIndex + 2);
    }
}

void CurvedRoadPath::MovePoint(int i, Vector2 pos) {
    // At checks the index, so a bad one throws before anything is changed.
    const Vector2 delta = pos - At(i);
    // In automatic mode the controls are derived from the anchors, so a request to move one is
    // ignored.
    if (i % 3 != 0 && autoSetControlPoints) return;
    points[static_cast<size_t>(i)] = pos;
    if (autoSetControlPoints) {
        AutoSetAllAffectedControlPoints(i);
        return;
    }
    const int count = NumPoints();
    if (i % 3 == 0) {
        // Both controls shift by the anchor's own delta, which keeps the shape of its handles. The
        // end anchors of an open path have one control each; on a loop, anchor 0 finds its
        // incoming control at the end of the list.
        if (i + 1 < count || isClosed) At(LoopIndex(i + 1)) += delta;
        if (i - 1 >= 0 || isClosed) At(LoopIndex(i - 1)) += delta;
        return;
    }
    // Point 2 comes before anchor 3, so its opposite is 4; point 4 comes after anchor 3, so its
    // opposite is 2. On an open path, points 1 and count - 2 have no opposite and move alone.
    const bool nextIsAnchor = (i + 1) % 3 == 0;
    const int anchorIndex = nextIsAnchor ? i + 1 : i - 1;
    const int oppositeIndex = nextIsAnchor ? i + 2 : i - 2;
    if ((oppositeIndex >= 0 && oppositeIndex < count) || isClosed) {
        const Vector2 anchor = At(LoopIndex(anchorIndex));
        Vector2& opposite = At(LoopIndex(oppositeIndex));
        // The opposite control keeps its own distance from the anchor and only turns. A control
        // placed on the anchor gives a zero direction, which puts the opposite there too.
        const float distance = glm::length(anchor - opposite);
        opposite = anchor + SafeNormalise(anchor - pos) * distance;
    }
}

std::array<Vector2, 4> CurvedRoadPath::GetPointsInSegment(int i) const {
    // Only the end anchor can run past the list: on a loop of 6 points, segment 1 ends at index 6,
    // which wraps to 0.
    return {(*this)[i * 3], (*this)[i * 3 + 1], (*this)[i * 3 + 2], (*this)[LoopIndex(i * 3 + 3)]};
}

std::array<Vector3, 4> CurvedRoadPath::GetPointsInSegment(int i, const std::vector<Vector3>& list) const {
    auto at = [&](int k) {
        if (k < 0 || k >= static_cast<int>(list.size()))
            throw std::out_of_range("CurvedRoadPath: point " + std::to_string(k) + " of a list of " +
                                    std::to_string(list.size()));
        return list[static_cast<size_t>(k)];
    };
    // The wrap uses this path's point count, not the list's size, so the list needs an entry for
    // each path point the segment uses.
    return {at(i * 3), at(i * 3 + 1), at(i * 3 + 2), at(LoopIndex(i * 3 + 3))};
}

std::vector<Vector2> CurvedRoadPath::CalculateEvenlySpacedPoints(float spacing, float resolution) {
    if (points.empty()) return {};
    // A path without segments yields just its first point and leaves _length unchanged.
    return EvenlySpacedPoints<Vector2>(
        points[0], NumSegments(), [this](int i) { return GetPointsInSegment(i); }, spacing, resolution,
        &_length);
}

std::vector<Vector3> CurvedRoadPath::CalculateEvenlySpacedPoints(const std::vector<Vector3>& list,
                                                                 float spacing, float resolution) {
    if (list.empty()) return {};
    return EvenlySpacedPoints<Vector3>(
        list[0], NumSegments(), [&](int i) { return GetPointsInSegment(i, list); }, spacing, resolution,
        &_length);
}

void CurvedRoadPath::AutoSetAllAffectedControlPoints(int updatedAnchorIndex) {
    // An anchor's controls depend on the anchors either side of it, so moving one also changes
    // those of its two neighbours.
    for (int i = updatedAnchorIndex - 3; i <= updatedAnchorIndex + 3; i += 3)
        if ((i >= 0 && i < NumPoints()) || isClosed) AutoSetAnchorControlPoints(LoopIndex(i));
    AutoSetStartAndEndControls();
}

void CurvedRoadPath::AutoSetAllControlPoints() {
    for (int i = 0; i < NumPoints(); i += 3)
        AutoSetAnchorControlPoints(i);
    // Runs after the loop because it reads the inner controls that the loop has just placed.
    AutoSetStartAndEndControls();
}

// The handle direction is the unit vector towards the previous anchor minus the one towards the
// next, and each control sits half the distance to its neighbour away. For anchors at x = -2, 0
// and 4, the middle one gets direction -1 and controls at x = -1 and x = 2. If the two unit
// vectors cancel, both controls land on the anchor.
void CurvedRoadPath::AutoSetAnchorControlPoints(int anchorIndex) {
    const Vector2 anchor = At(anchorIndex);
    const int count = NumPoints();
    Vector2 dir(0.0f);
    float distances[2] = {0.0f, 0.0f};
    if (anchorIndex - 3 >= 0 || isClosed) {
        const Vector2 offset = At(LoopIndex(anchorIndex - 3)) - anchor;
        dir += SafeNormalise(offset);
        distances[0] = glm::length(offset);
    }
    if (anchorIndex + 3 < count || isClosed) {
        const Vector2 offset = At(LoopIndex(anchorIndex + 3)) - anchor;
        dir -= SafeNormalise(offset);
        // Negative, so that the same direction puts the outgoing control on the opposite side of
        // the anchor.
        distances[1] = -glm::length(offset);
    }
    dir = SafeNormalise(dir);
    for (int k = 0; k < 2; ++k) {
        const int control = anchorIndex - 1 + 2 * k;
        if ((control >= 0 && control < count) || isClosed)
            At(LoopIndex(control)) = anchor + dir * distances[k] * 0.5f;
    }
}

// An end anchor has one neighbour and so no tangent of its own; its control goes halfway to the
// nearest inner control. With only four points, the second assignment reads the points[1] just
// written, so the order affects the result.
void CurvedRoadPath::AutoSetStartAndEndControls() {
    if (isClosed || NumPoints() < 4) return;
    const int count = NumPoints();
    points[1] = (points[0] + points[2]) * 0.5f;
    points[static_cast<size_t>(count - 2)] =
        (points[static_cast<size_t>(count - 1)] + points[static_cast<size_t>(count - 3)]) * 0.5f;
}

} // namespace BezierCurvedRoad
