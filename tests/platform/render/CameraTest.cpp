// Screen points and rays of the camera, and which camera is the main one.
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct Pose {
    Vector3 position;
    Vector3 euler;
    float fov;
    bool orthographic;
};

// Takes each point from camera space to the world, on to the screen and back, both as a ray and as
// a point. The points are given in the camera's own space with positive z, so they lie in front of
// it in every pose.
TEST(Camera, ScreenPointsAndRaysRoundTripForAnyPose) {
    Engine engine;
    Screen::SetSize(540, 960);
    SceneObject& o = engine.scene().CreateObject("Camera");
    Camera& camera = o.AddComponent<Camera>();
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60, false},
                          {{3, 4, -9}, {18, -25, 0}, 45, false},
                          {{-2, 10, 5}, {80, 170, 10}, 90, false},
                          {{1, 2, 3}, {30, 45, 0}, 60, true}};
    const Vector3 points[] = {{0, 0, 10}, {2, -1, 7}, {-3, 4, 25}, {0.5f, 0.5f, 1}};
    for (const Pose& pose : poses) {
        o.transform().SetPosition(pose.position);
        o.transform().SetEulerAngles(pose.euler);
        camera.fieldOfView = pose.fov;
        camera.orthographic = pose.orthographic;
        for (const Vector3& local : points) {
            // The point in front of the camera, wherever it stands.
            const Vector3 world = o.transform().TransformPoint(local);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            // The camera object is not scaled, so the local z is the depth in world units.
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << "z is the distance in front";
            const Ray ray = camera.ScreenPointToRay(screen);
            // The ray passes through the point.
            const Vector3 toPoint = world - ray.origin;
            // Removes the part of the vector that runs along the ray and leaves the sideways miss.
            // This relies on the ray's direction having length 1.
            const Vector3 off = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
            // The allowed miss grows with the distance, but never drops below 1e-3 for near
            // points.
            EXPECT_LT(glm::length(off), 1e-3f * std::max(1.0f, glm::length(toPoint)));
            // The miss above would be the same for a ray pointing the opposite way, so the sign is
            // checked separately.
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
            const Vector3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - world), 2e-3f * glm::length(local));
        }
    }
}

TEST(Camera, LeftHandedScreenAxes) {
    Engine engine;
    Screen::SetSize(540, 960);
    SceneObject& o = engine.scene().CreateObject("Camera");
    Camera& camera = o.AddComponent<Camera>();
    // The camera has not been moved or turned, so a point straight ahead lands in the middle of
    // the 540 by 960 screen.
    const Vector3 centre = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 5}).x, 270.0f) << "+X is right";
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 5}).y, 480.0f) << "+Y is up, the origin bottom-left";
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
    // The top edge of the view is half the vertical field of view up.
    const Vector3 top = camera.WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 5.0f, 5});
    // At depth 5 the point is tan(30°) * 5, about 2.89, up. That meets the top row only if the
    // camera starts with a vertical field of view of 60 degrees.
    EXPECT_NEAR(top.y, 960.0f, 1e-2f);
    const Ray middle = camera.ScreenPointToRay(Vector2(270, 480));
    EXPECT_NEAR(glm::dot(middle.direction, Vectors::forward), 1.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(middle.origin.z, camera.nearClipPlane, 1e-4f);
}

// Switches off one condition at a time: tag, component, object, and finally the object's
// existence. Each is restored before the next, so every null result has a single cause.
TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& a = engine.scene().CreateObject("Other");
    a.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged";
    SceneObject& b = engine.scene().CreateObject("Main");
    b.SetTag("MainCamera");
    Camera& main = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main.SetEnabled(true);
    b.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b.SetActive(true);
    EXPECT_EQ(Camera::main(), &main);
    engine.scene().DestroyImmediate(b);
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is still there. It stays in the list although it never becomes the main
    // one.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

} // namespace
