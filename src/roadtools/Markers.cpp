/*
 * Builds a visible sphere object and can later take its visible and collidable parts off again.
 * The path placer uses the first step for its preview and the second when the markers are saved.
 */
#include "roadtools/Markers.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace BezierCurvedRoad {

Platform::SceneObject& CreateSphereMarker(Platform::Scene& scene, Platform::Vector3 position, float scale) {
    Platform::SceneObject& marker = scene.CreateObject("Sphere");
    marker.transform().SetPosition(position);
    marker.transform().SetLocalScale(Platform::Vector3(scale));
    marker.AddComponent<Platform::MeshFilter>().primitive = Platform::PrimitiveType::Sphere;
    marker.AddComponent<Platform::MeshRenderer>();
    marker.AddComponent<Platform::SphereCollider>();
    return marker;
}

void StripMarker(Platform::SceneObject& marker) {
    Platform::Scene& scene = marker.scene();
    // Each part is looked up before it is destroyed, so a marker saved a second time, already
    // stripped, passes through unchanged.
    if (auto* filter = marker.GetComponent<Platform::MeshFilter>()) scene.DestroyImmediate(*filter);
    if (auto* renderer = marker.GetComponent<Platform::MeshRenderer>()) scene.DestroyImmediate(*renderer);
    if (auto* collider = marker.GetComponent<Platform::Collider>()) scene.DestroyImmediate(*collider);
}

} // namespace BezierCurvedRoad
