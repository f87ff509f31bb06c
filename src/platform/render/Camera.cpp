/*
 * Turns a camera's pose and lens settings into view and projection matrices, and converts points
 * between world, viewport and screen. Screen conversions are viewport ones scaled by the pixel
 * size. The way back to the world is computed directly from the field of view or orthographic
 * size, not by inverting the matrices, so a change to the projection must be made in both places.
 * Enabling and disabling maintain the render module's list that the static lookups read.
 */
#include "platform/render/Camera.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

void Camera::DescribeContent(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
}

Camera* Camera::main() {
    RenderModule* m = RenderModule::Find();
    if (!m) return nullptr;
    // With several tagged cameras, the order of the module's list decides which one wins.
    for (Camera* c : m->cameras())
        if (c->sceneObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderModule* m = RenderModule::Find();
    return m ? m->cameras() : std::vector<Camera*>{};
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    // Both sizes are cast first, as integer division would turn 1920 / 1080 into 1.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4x4 rotation = glm::mat4_cast(glm::inverse(t.rotation()));
    // The translation applies first, then the inverse rotation, so the world turns about the
    // camera's position. The object's scale is left out.
    return rotation * glm::translate(Matrix4x4(1.0f), -t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
    // Camera space is left-handed with z forward, so the left-handed projections apply as
    // they stand and nothing is mirrored.
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // In perspective, w is 0 for a point level with the camera, which has no projection; the
    // view's centre is returned instead of dividing.
    if (std::fabs(clip.w) < 1e-12f) return Vector3(0.5f, 0.5f, view.z);
    const Vector2 ndc = Vector2(clip) / clip.w;
    // Maps -1..1 to 0..1. In perspective a point behind the camera has negative w and comes out
    // mirrored, so callers must check the sign of z.
    return Vector3(ndc * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 ndc = Vector2(viewport) * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = Vector3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z);
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The view widens in proportion to depth: at 60 degrees and z = 10, the top edge is 10 *
        // tan(30°), about 5.77, above the centre.
        view = Vector3(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f) * viewport.z;
    }
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(Vector3(screen.x / static_cast<float>(pixelWidth()),
                                        screen.y / static_cast<float>(pixelHeight()), screen.z));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    if (orthographic) return Ray(nearPoint, transform().forward());
    // The ray runs from the camera's position through the near point, so perspective needs a
    // non-zero near plane for it to have a direction.
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(Vector3(screen.x / static_cast<float>(pixelWidth()),
                                      screen.y / static_cast<float>(pixelHeight()), 0.0f));
}

void Camera::OnEnable() {
    RenderModule::Add(RenderModule::Get()._cameras, *this);
}
void Camera::OnDisable() {
    // Find may return null, and then there is no list to leave.
    if (RenderModule* m = RenderModule::Find()) RenderModule::Remove(m->_cameras, *this);
}

} // namespace Platform
