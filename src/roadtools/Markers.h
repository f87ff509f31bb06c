#pragma once
// The marker objects the road tools lay out.
#include "platform/math/Math.h"
#include "platform/scene/Scene.h"

namespace BezierCurvedRoad {

// A sphere primitive named "Sphere" at a world position with a uniform scale.
Platform::SceneObject& CreateSphereMarker(Platform::Scene& scene, Platform::Vector3 position, float scale);
// Takes the primitive's mesh, renderer and collider off at once, leaving a bare marker.
void StripMarker(Platform::SceneObject& marker);

} // namespace BezierCurvedRoad
