// The world convention: left-handed, Y up, Z forward; Euler degrees applied Z, then X, then Y.
#include "platform/math/Math.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Compares one component at a time, so a failure names the axis. The tolerance is absolute, which
// suits vectors of about unit length.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathConventions, EulerRotatesVectors) {
    // A yaw of -75 turns forward (0, 0, 1) towards left, giving about (-0.966, 0, 0.259).
    const float s75 = std::sin(75.0f * Mathf::Deg2Rad), c75 = std::cos(75.0f * Mathf::Deg2Rad);
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Where two angles are set, the row fixes the order too. Under (90, 90, 0) up stays put for Z,
    // goes to forward by X, then to right by Y; with Y before X it would end at forward.
    const Case cases[] = {
        {{0, 0, 0}, Vectors::forward, Vectors::forward},
        {{0, 90, 0}, Vectors::forward, Vectors::right},
        {{0, -90, 0}, Vectors::forward, Vectors::left},
        {{0, 180, 0}, Vectors::forward, Vectors::back},
        {{0, 90, 0}, Vectors::right, Vectors::back},
        {{90, 0, 0}, Vectors::forward, Vectors::down},
        {{-90, 0, 0}, Vectors::forward, Vectors::up},
        {{90, 0, 0}, Vectors::up, Vectors::forward},
        {{0, 0, 90}, Vectors::right, Vectors::up},
        {{0, 0, 90}, Vectors::up, Vectors::left},
        // Order: Z first, then X, then Y.
        {{90, 90, 0}, Vectors::up, Vectors::right},
        {{0, 90, 90}, Vectors::up, Vectors::forward},
        {{90, 0, 90}, Vectors::right, Vectors::forward},
        // Content values: a yaw offset of -75 and a local rotation of (270, 270, 0).
        {{0, -75, 0}, Vectors::forward, {-s75, 0, c75}},
        {{270, 270, 0}, Vectors::forward, Vectors::up},
        {{270, 270, 0}, Vectors::right, Vectors::forward},
        {{270, 270, 0}, Vectors::up, Vectors::right},
    };
    for (const auto& c : cases) {
        // Failures are reported from inside ExpectNear, so the trace is what tells which row
        // broke.
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ") * ("
                     << c.input.x << ", " << c.input.y << ", " << c.input.z << ")");
        ExpectNear(Euler(c.euler) * c.input, c.expected);
    }
}

TEST(MathConventions, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-30, 200, 45}, {330, 200, 45}}, {{0, -75, 0}, {0, 285, 0}},
        {{0, 360, 0}, {0, 0, 0}},     {{270, 270, 0}, {270, 270, 0}},   {{89, 10, 5}, {89, 10, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        Vector3 e = EulerAngles(Euler(c.euler));
        // Compares around the circle, so 359.999 counts as equal to 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 1e-2f) << "axis " << i;
    }
    // Straight up or down: yaw and roll share an axis, and the rotation still reads back.
    Quaternion q = Euler(90, 30, 40);
    // Compares rotations, not angles: at a pitch of 90 only yaw minus roll counts, so (90, 30, 40)
    // and (90, 350, 0) are the same rotation.
    EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 1e-2f);
}

TEST(MathConventions, LookRotationFacesForwardWithUpLeaningUp) {
    EXPECT_LT(Angle(LookRotation(Vectors::right), Euler(0, 90, 0)), 1e-3f);
    EXPECT_LT(Angle(LookRotation(Vectors::back), Euler(0, 180, 0)), 1e-3f);
    // Looking straight down is parallel to the usual up, so another up is passed in to settle the
    // roll.
    EXPECT_LT(Angle(LookRotation(Vectors::down, Vectors::forward), Euler(90, 0, 0)), 1e-3f);
    // The direction is not of unit length, and its length must not affect the result.
    EXPECT_LT(Angle(LookRotation({1, 0, 1}), Euler(0, 45, 0)), 1e-3f);

    const Vector3 dir = Normalized({1, -2, 3});
    Quaternion q = LookRotation(dir);
    ExpectNear(q * Vectors::forward, dir);
    EXPECT_NEAR(glm::dot(q * Vectors::right, Vectors::up), 0.0f, 1e-5f); // no roll
    // A level right axis also fits an upside-down pose; this rules that one out.
    EXPECT_GT((q * Vectors::up).y, 0.0f);

    // A zero vector has no direction, and the answer expected for it is no rotation.
    EXPECT_LT(Angle(LookRotation(Vectors::zero), QuaternionIdentity), 1e-3f);
    ExpectNear(LookRotation(Vectors::up) * Vectors::forward, Vectors::up); // parallel to up
}

} // namespace
