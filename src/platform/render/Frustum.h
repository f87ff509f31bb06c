#pragma once
// The six planes of a view-projection matrix, for testing what a view can hold.
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

#include <algorithm>
#include <array>

namespace Platform {

struct Frustum {
    // Normals point inwards and are unit length, so a plane's value is a distance in metres.
    std::array<Vector4, 6> planes;

    explicit Frustum(const Matrix4x4& viewProjection) {
        const Matrix4x4 t = glm::transpose(viewProjection);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (Vector4& p : planes)
            p /= glm::length(Vector3(p));
    }
    // Conservative: a box near a corner may pass though it lies outside.
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            const float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
    bool Visible(const Vector3& centre, float radius) const { return Depth(centre, radius) > 0.0f; }
    // How far a sphere reaches into the frustum past the plane it is least inside, in metres:
    // 0 or less when it is out of view.
    float Depth(const Vector3& centre, float radius) const {
        float depth = radius * 2.0f;
        for (const Vector4& p : planes)
            depth = std::min(depth, glm::dot(Vector3(p), centre) + p.w + radius);
        return depth;
    }
};

} // namespace Platform
