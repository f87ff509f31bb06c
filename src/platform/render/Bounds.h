/*
 * Keeps a box as a centre and half size and works out its corners on demand; growing it goes
 * through the corners and back.
 */
#pragma once
// An axis-aligned box in world or local space.
#include "platform/math/Math.h"

namespace Platform {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f}; // half the size

    // A default box is a point at the origin, so encapsulating into it always includes the origin.
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void Encapsulate(const Vector3& p) {
        const Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        *this = FromMinMax(lo, hi);
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The box around this one after `m` (rotation, scale, translation).
    Bounds Transformed(const Matrix4x4& m) const {
        const Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Vector3 e(0.0f);
        // Absolute columns give the furthest reach of the turned box without visiting its eight
        // corners: extents (1, 1, 1) turned 45 degrees about z become about (1.414, 1.414, 1).
        for (int i = 0; i < 3; ++i)
            e += glm::abs(Vector3(m[i])) * extents[i];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

} // namespace Platform
