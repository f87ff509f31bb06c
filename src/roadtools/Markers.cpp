#include "roadtools/Markers.h"

#include "platform/physics/Collider.h"

namespace BezierCurvedRoad {

Platform::SceneObject& CreateSphereMarker(Platform::Scene& scene, Platform::Vector3 position, float scale) {
    Platform::SceneObject& marker = scene.CreateObject("Sphere");
    marker.transform().SetPosition(position);
    marker.transform().SetLocalScale(Platform::Vector3(scale));
    marker.AddComponent<Platform::SphereCollider>();
    return marker;
}

void StripMarker(Platform::SceneObject& marker) {
    if (auto* collider = marker.GetComponent<Platform::Collider>())
        marker.scene().DestroyImmediate(*collider);
}

} // namespace BezierCurvedRoad
