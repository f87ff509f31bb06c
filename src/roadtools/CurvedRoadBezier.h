#pragma once
// Bezier curves by repeated linear interpolation. Every step clamps t to [0, 1], so t below 0
// gives the first point and t above 1 the last.
#include "platform/math/Math.h"

namespace BezierCurvedRoad {

class CurvedRoadBezier {
public:
    CurvedRoadBezier() = delete;

    static Platform::Vector2 EvaluateQuadratic(Platform::Vector2 a, Platform::Vector2 b, Platform::Vector2 c,
                                               float t);
    static Platform::Vector3 EvaluateQuadratic(Platform::Vector3 a, Platform::Vector3 b, Platform::Vector3 c,
                                               float t);
    static Platform::Vector2 EvaluateCubic(Platform::Vector2 a, Platform::Vector2 b, Platform::Vector2 c,
                                           Platform::Vector2 d, float t);
    static Platform::Vector3 EvaluateCubic(Platform::Vector3 a, Platform::Vector3 b, Platform::Vector3 c,
                                           Platform::Vector3 d, float t);
};

} // namespace BezierCurvedRoad
