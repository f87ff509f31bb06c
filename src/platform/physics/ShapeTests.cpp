/*
 * Answers yes-or-no overlap questions for boxes, spheres and capsules placed in the world.
 * ShapeInWorld pairs a collider's scaled shape with its pose, and ShapesOverlap picks a test from
 * the two kinds: separating axes for two boxes, a search along the segment for round against box,
 * and segment distance for two round shapes. Spheres share the capsule's path as segments of zero
 * length. SphereOverlaps is a separate, simpler test for a bare centre and radius.
 */
#include "platform/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

namespace Platform::PhysicsDetail {

WorldShape ShapeInWorld(const ColliderState& st, const btTransform& pose) {
    // The result points into `st` rather than copying the shape, so it must not outlive the
    // collider state.
    WorldShape w{&st.scaled, FromBt(pose.getOrigin()), glm::mat3(1.0f)};
    const btMatrix3x3& m = pose.getBasis();
    // Bullet indexes a matrix by row first and glm by column, so column c is gathered from the
    // three rows.
    for (int c = 0; c < 3; ++c)
        w.axes[c] = Vector3(m[0][c], m[1][c], m[2][c]);
    return w;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length would divide by zero; it gives `a` instead.
    const float t = len2 > 0.0f ? Mathf::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}

bool SphereOverlaps(const Vector3& c, float r, const WorldShape& w) {
    switch (w.s->kind) {
    case ColliderShape::Kind::Box: {
        // The axes are orthonormal, so the transpose is the inverse and brings the centre into the
        // box's frame.
        const Vector3 local = glm::transpose(w.axes) * (c - w.centre);
        // A centre inside the box clamps to itself, giving distance 0, so a sphere wholly inside
        // counts as overlapping.
        const Vector3 closest = glm::clamp(local, -w.s->halfExtents, w.s->halfExtents);
        return glm::dot(local - closest, local - closest) <= r * r;
    }
    case ColliderShape::Kind::Sphere:
        return glm::length(c - w.centre) <= r + w.s->radius;
    case ColliderShape::Kind::Capsule: {
        const Vector3 axis = w.axes[w.s->axis];
        const Vector3 q =
            ClosestOnSegment(c, w.centre - axis * w.s->halfSegment, w.centre + axis * w.s->halfSegment);
        return glm::length(c - q) <= r + w.s->radius;
    }
    }
    return false;
}

namespace {

// A sphere or a capsule: the points within `radius` of the segment a-b.
struct Round {
    Vector3 a, b;
    float radius;
};

// Must not be called with a box: whatever is not a sphere is read as a capsule.
Round RoundOf(const WorldShape& w) {
    if (w.s->kind == ColliderShape::Kind::Sphere) return {w.centre, w.centre, w.s->radius};
    const Vector3 half = w.axes[w.s->axis] * w.s->halfSegment;
    return {w.centre - half, w.centre + half, w.s->radius};
}

// Squared distance between the segments p0-p1 and q0-q1 (closest points by clamped parameters).
float SegmentSegmentDistance2(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= eps && e <= eps) {
        // Both points.
    } else if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have a denominator near zero and no single closest pair, so s
            // starts at 0 and t is solved from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // This is the best t for the chosen s. If it falls off the segment, t is pinned to
            // that end and s solved again. For (0,0,0)-(2,0,0) against (3,1,0)-(3,3,0), s clamps
            // from 1.5 to 1, t from -0.5 to 0, and the squared distance is 2.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 gap = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(gap, gap);
}

float PointBoxDistance2(const Vector3& local, const Vector3& half) {
    const Vector3 out = local - glm::clamp(local, -half, half);
    return glm::dot(out, out);
}

bool RoundOverlapsBox(const Round& r, const WorldShape& box) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vector3 a = toLocal * (r.a - box.centre), b = toLocal * (r.b - box.centre);
    const Vector3& half = box.s->halfExtents;
    const float r2 = r.radius * r.radius;
    // Outside the box grown by the radius on some axis: apart.
    const Vector3 lo = glm::min(a, b), hi = glm::max(a, b);
    // A cheap rejection that spares most distant pairs the search below; passing it does not prove
    // an overlap.
    for (int i = 0; i < 3; ++i)
        if (lo[i] > half[i] + r.radius || hi[i] < -half[i] - r.radius) return false;
    // The distance from the segment's points to the box is convex along the segment: narrow the
    // interval round its least value until it is within the radius or the interval is tiny.
    auto at = [&](float t) { return PointBoxDistance2(a + (b - a) * t, half); };
    float t0 = 0.0f, t1 = 1.0f;
    // The ends are tested first because the search only samples points strictly between them. For
    // a sphere they settle the answer.
    if (at(0.0f) <= r2 || at(1.0f) <= r2) return true;
    if (glm::dot(b - a, b - a) < 1e-12f) return false;
    // Each step keeps two thirds of the interval, so 40 steps narrow it to about 1e-7 of the
    // segment.
    for (int i = 0; i < 40; ++i) {
        const float m0 = t0 + (t1 - t0) / 3.0f, m1 = t1 - (t1 - t0) / 3.0f;
        const float f0 = at(m0), f1 = at(m1);
        if (f0 <= r2 || f1 <= r2) return true;
        // By convexity the least value cannot lie beyond the higher of the two samples, so that
        // outer third is dropped. If they are equal it lies between them, and either third may go.
        if (f0 < f1)
            t1 = m1;
        else
            t0 = m0;
    }
    return false;
}

// Separating axes of two oriented boxes: the faces of each and the cross products of edges.
bool BoxesOverlap(const WorldShape& x, const WorldShape& y) {
    const Vector3& ha = x.s->halfExtents;
    const Vector3& hb = y.s->halfExtents;
    glm::mat3 rot, absRot;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The first index is an axis of x and the second an axis of y; each entry is the
            // cosine between them.
            rot[i][j] = glm::dot(x.axes[i], y.axes[j]);
            // Edges near parallel make a cross product near zero; the slack keeps them safe.
            absRot[i][j] = std::fabs(rot[i][j]) + 1e-6f;
        }
    const Vector3 d = y.centre - x.centre;
    // The offset between centres, in x's frame, which the axis tests below share.
    const Vector3 t(glm::dot(d, x.axes[0]), glm::dot(d, x.axes[1]), glm::dot(d, x.axes[2]));
    for (int i = 0; i < 3; ++i) {
        // How far y reaches along x's axis i. A cube of half extents 1 turned 45 degrees about z
        // reaches about 1.414 along x.
        const float rb = hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
        const float tj = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::fabs(tj) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            const float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            // The offset along the cross product of x's edge i and y's edge j. That axis is not
            // normalised, but both sides of the comparison scale alike.
            const float tl = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    // None of the 15 axes separates the boxes, which for two oriented boxes proves that they
    // overlap.
    return true;
}

} // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    const bool boxA = a.s->kind == ColliderShape::Kind::Box, boxB = b.s->kind == ColliderShape::Kind::Box;
    if (boxA && boxB) return BoxesOverlap(a, b);
    if (boxA) return RoundOverlapsBox(RoundOf(b), a);
    if (boxB) return RoundOverlapsBox(RoundOf(a), b);
    const Round ra = RoundOf(a), rb = RoundOf(b);
    const float reach = ra.radius + rb.radius;
    return SegmentSegmentDistance2(ra.a, ra.b, rb.a, rb.b) <= reach * reach;
}

} // namespace Platform::PhysicsDetail
