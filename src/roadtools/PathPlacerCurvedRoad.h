#pragma once
// A level-building aid: lays a row of marker spheres along a bezier curve, and on saving
// keeps them as bare positioned and oriented children of a curve object.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "roadtools/BezierCurve.h"

#include <vector>

namespace BezierCurvedRoad {

class PathPlacerCurvedRoad : public Platform::Component {
public:
    BOWMAN_CONTENT(PathPlacerCurvedRoad);

    Platform::Ref<BezierCurve> _bezierCurve;
    // Sample the curve itself (true) or step along its polyline (false).
    bool _useBezier = false;
    // Kept for editor tooling; generation does not read it.
    bool _updatedWhenModifed = false;
    // Metres between markers; the markers' size is half of it.
    float spacing = 0.1f;
    // How finely the bezier mode walks each segment.
    float resolution = 1.0f;
    // The parent of saved markers.
    Platform::Ref<Platform::SceneObject> _curveGO;
    // The markers of the last generation, saved or not.
    std::vector<Platform::Ref<Platform::SceneObject>> _templatesMid;

    // Replaces the markers of the last generation with new ones at every sample: of the curve
    // itself (bezier mode) or stepped along its polyline. Settings that would make more than
    // MaxSpacedPoints markers (or polyline vertices) are logged and change nothing.
    void GenPointsOnCurve();
    // Moves the markers under the curve object and strips them of mesh and collider.
    void SaveData();
    // Destroys the markers of the last generation at once.
    void ClearPoints();

private:
    std::vector<Platform::Vector3> CalculateEvenlySpacedPoints(const std::vector<Platform::Vector3>& points,
                                                               float spacing, float resolution) const;
    // std::invalid_argument for settings beyond the limits.
    std::vector<Platform::Vector3> PolylinePositions() const;
    void Orient();
};

} // namespace BezierCurvedRoad
