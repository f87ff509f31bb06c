#pragma once
// A perspective (or orthographic) view of the scene from its object's pose, looking along the
// object's forward (+Z). Screen points are pixels with the origin at the bottom left; a
// screen point's z is the distance in metres in front of the camera.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
BOWMAN_ENUM(CameraClearFlags, {{"Skybox", CameraClearFlags::Skybox},
                               {"SolidColor", CameraClearFlags::SolidColor},
                               {"Depth", CameraClearFlags::Depth},
                               {"Nothing", CameraClearFlags::Nothing}});

class Camera : public Component {
    BOWMAN_CONTENT(Camera);

public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in metres, when orthographic.
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;

    // The first enabled camera whose object is tagged "MainCamera"; null when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    // The screen's size (Screen).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to the camera's space (x right, y up, z forward); no scale.
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to OpenGL clip space.
    Matrix4x4 projectionMatrix() const;

    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const {
        return ScreenPointToRay(Vector3(screenPoint, 0.0f));
    }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    // z of the result is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // The point `screenPoint.z` metres in front of the camera under the screen point.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
