/*
 * Turns a curve into a row of marker objects. Generation works out positions relative to this
 * object, by walking the bezier segments or by stepping along the polyline, then clears the old
 * markers, creates the new ones and orients them. Saving moves the same markers under the curve
 * object and strips them. The list _templatesMid ties these steps together: it is filled by
 * generating, emptied by clearing, and still holds the markers after a save.
 */
#include "roadtools/PathPlacerCurvedRoad.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/Scene.h"
#include "roadtools/EvenSpacing.h"
#include "roadtools/Markers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace BezierCurvedRoad {

using Platform::Ref;
using Platform::SceneObject;
using Platform::Vector3;

void PathPlacerCurvedRoad::DescribeContent(Platform::TypeBuilder<PathPlacerCurvedRoad>& t) {
    t.Field("_bezierCurve", &PathPlacerCurvedRoad::_bezierCurve);
    t.Field("_useBezier", &PathPlacerCurvedRoad::_useBezier);
    t.Field("_updatedWhenModifed", &PathPlacerCurvedRoad::_updatedWhenModifed);
    t.Field("spacing", &PathPlacerCurvedRoad::spacing);
    t.Field("resolution", &PathPlacerCurvedRoad::resolution);
    t.Field("_curveGO", &PathPlacerCurvedRoad::_curveGO);
    t.Field("_templatesMid", &PathPlacerCurvedRoad::_templatesMid);
    t.Method("GenPointsOnCurve", &PathPlacerCurvedRoad::GenPointsOnCurve);
    t.Method("SaveData", &PathPlacerCurvedRoad::SaveData);
    t.Method("ClearPoints", &PathPlacerCurvedRoad::ClearPoints);
}

void PathPlacerCurvedRoad::ClearPoints() {
    Platform::Scene& scene = sceneObject().scene();
    // A marker may have been destroyed elsewhere since it was made, which leaves an empty
    // reference here.
    for (const Ref<SceneObject>& marker : _templatesMid)
        if (marker) scene.DestroyImmediate(*marker);
    _templatesMid.clear();
}

void PathPlacerCurvedRoad::GenPointsOnCurve() {
    const std::string where = "PathPlacerCurvedRoad on \"" + sceneObject().name() + "\": ";
    // Everything is worked out before anything is cleared, so a bad setting loses no markers.
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) {
        // Written as a negation, the test also catches NaN, which fails every comparison; infinity
        // needs the separate check.
        Platform::EngineLog::Error(where + "spacing must be above 0, not " + std::to_string(spacing));
        return;
    }
    if (!_bezierCurve) {
        Platform::EngineLog::Error(where + "no bezier curve to place markers along");
        return;
    }

    std::vector<Vector3> positions;
    try {
        if (_useBezier) {
            // The curve's points are offsets from its own object; markers are placed from this one.
            const Vector3 offset = _bezierCurve->transform().position() - transform().position();
            std::vector<Vector3> points;
            for (int i = 0; i < _bezierCurve->bezierPath().NumPoints(); ++i)
                points.push_back(_bezierCurve->bezierPath().GetPoint(i) + offset);
            positions = CalculateEvenlySpacedPoints(points, spacing, resolution);
        } else {
            positions = PolylinePositions();
        }
    } catch (const std::invalid_argument& e) {
        // Both position methods report settings over the limits by this exception type; other
        // exceptions pass through to the caller.
        Platform::EngineLog::Error(where + e.what());
        return;
    }
    // Saved markers are still in the list, so generating again destroys those too.
    ClearPoints();

    Platform::Scene& scene = sceneObject().scene();
    const Vector3 origin = transform().position();
    // Both modes return positions relative to this object, so its own position is added back. With
    // the curve at x = 10 and this object at x = 4, the offset is 6; a curve point at 1 becomes 7
    // and its marker stands at 11.
    for (const Vector3& p : positions)
        _templatesMid.emplace_back(CreateSphereMarker(scene, origin + p, spacing * 0.5f));
    Orient();
}

std::vector<Vector3> PathPlacerCurvedRoad::CalculateEvenlySpacedPoints(const std::vector<Vector3>& points,
                                                                       float spacing,
                                                                       float resolution) const {
    // The caller has already checked that _bezierCurve is set; this method relies on it.
    if (points.empty()) return {};
    // Works on a copy of the path, so the shifted points use the curve's own segment layout while
    // the curve itself stays as it is.
    BezierPath laidOut = _bezierCurve->bezierPath();
    laidOut.points = points;
    return EvenlySpacedPoints<Vector3>(
        points[0], laidOut.NumSegments(), [&](int i) { return laidOut.GetPointsInSegment(i); }, spacing,
        resolution);
}

std::vector<Vector3> PathPlacerCurvedRoad::PolylinePositions() const {
    // Estimated before the polyline is requested, so an excessive subdivision count is refused
    // without building it. The product is taken in double because it could overflow an int.
    const double vertices = static_cast<double>(std::max(1, _bezierCurve->subdivisions)) *
                            _bezierCurve->bezierPath().NumSegments();
    if (vertices > MaxSpacedPoints)
        throw std::invalid_argument(std::to_string(_bezierCurve->subdivisions) +
                                    " subdivisions a segment would make more than " +
                                    std::to_string(static_cast<int>(MaxSpacedPoints)) + " polyline vertices");
    const Polyline line = _bezierCurve->polyline();
    const Vector3 origin = transform().position();
    double markers = 0.0;
    // Each piece counts its first vertex plus the whole spacings that fit in it. This is an upper
    // bound, as the loop below may drop one marker per piece.
    for (int k = 1; k < line.NumVertices(); ++k)
        markers += 1.0 + std::floor(glm::distance(line.GetVertex(k - 1), line.GetVertex(k)) / spacing);
    if (markers > MaxSpacedPoints)
        throw std::invalid_argument("a spacing of " + std::to_string(spacing) + " would make more than " +
                                    std::to_string(static_cast<int>(MaxSpacedPoints)) + " markers");
    std::vector<Vector3> out;
    for (int k = 1; k < line.NumVertices(); ++k) {
        const Vector3 from = line.GetVertex(k - 1) - origin;
        const Vector3 to = line.GetVertex(k) - origin;
        // Two coinciding vertices give a zero direction and no steps, so such a piece adds just
        // its first vertex.
        const Vector3 u = SafeNormalise(to - from);
        const float length = glm::distance(from, to);
        auto steps = static_cast<int64_t>(std::floor(length / spacing));
        // A piece that is a whole number of spacings long ends on the next piece's first
        // marker; that one stands there already.
        const bool last = k + 1 == line.NumVertices();
        // The small tolerance catches lengths that rounding leaves just above a whole number of
        // spacings. A piece of length 1 at spacing 0.25 fits 4 steps; cut to 3, it gives markers
        // at 0, 0.25, 0.5 and 0.75, and the next piece starts at 1. The last piece keeps its
        // fourth step, as nothing follows to mark its end.
        if (!last && steps > 0 && static_cast<float>(steps) * spacing >= length - 1e-4f * spacing) --steps;
        out.push_back(from);
        // In-between markers keep the height of the pair's first vertex.
        for (int64_t j = 1; j <= steps; ++j) {
            // Multiplied out from the start of the piece, so rounding errors do not add up from
            // marker to marker.
            const float along = static_cast<float>(j) * spacing;
            out.push_back(from + Vector3(u.x * along, 0.0f, u.z * along));
        }
    }
    return out;
}

void PathPlacerCurvedRoad::SaveData() {
    // The loop below dereferences each marker without a check, so empty references have to go
    // first.
    std::erase_if(_templatesMid, [](const Ref<SceneObject>& marker) { return !marker; });
    if (!_curveGO) {
        Platform::EngineLog::Error("PathPlacerCurvedRoad on \"" + sceneObject().name() +
                                   "\": no curve object to keep the markers under");
        return;
    }
    for (const Ref<SceneObject>& marker : _templatesMid) {
        marker->transform().SetParent(&_curveGO->transform());
        StripMarker(*marker);
    }
    // Orientation is worked out again once all the markers have their new parent.
    Orient();
}

// The first marker takes this object's forward direction and each later one looks at the one
// before it, so the row faces back towards its start. Empty references are skipped, and the next
// marker then looks at the last one found.
void PathPlacerCurvedRoad::Orient() {
    SceneObject* previous = nullptr;
    for (const Ref<SceneObject>& marker : _templatesMid) {
        if (!marker) continue;
        if (previous)
            marker->transform().LookAt(previous->transform());
        else
            marker->transform().SetForward(transform().forward());
        previous = marker.Get();
    }
}

} // namespace BezierCurvedRoad
