#include "roadtools/Markers.h"

namespace BezierCurvedRoad {

Platform::SceneObject& CreateSphereMarker(Platform::Scene& scene, Platform::Vector3 position, float scale) {
    Platform::SceneObject& marker = scene.CreateObject("Sphere");
    marker.transform().SetPosition(position);
    marker.transform().SetLocalScale(Platform::Vector3(scale));
    return marker;
}

void StripMarker(Platform::SceneObject&) {}

} // namespace BezierCurvedRoad
