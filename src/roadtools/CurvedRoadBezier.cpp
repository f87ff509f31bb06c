/*
 * Evaluates quadratic and cubic curves in 2D and 3D by nesting interpolations: a cubic blends two
 * quadratics, and each of those blends two straight lines.
 */
#include "roadtools/CurvedRoadBezier.h"

namespace BezierCurvedRoad {

using Platform::Vector2;
using Platform::Vector3;

namespace {

template <class V> V Lerp(V p, V q, float t) {
    return p + (q - p) * Platform::Mathf::Clamp01(t);
}

} // namespace

Vector2 CurvedRoadBezier::EvaluateQuadratic(Vector2 a, Vector2 b, Vector2 c, float t) {
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

Vector3 CurvedRoadBezier::EvaluateQuadratic(Vector3 a, Vector3 b, Vector3 c, float t) {
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

Vector2 CurvedRoadBezier::EvaluateCubic(Vector2 a, Vector2 b, Vector2 c, Vector2 d, float t) {
    return Lerp(EvaluateQuadratic(a, b, c, t), EvaluateQuadratic(b, c, d, t), t);
}

Vector3 CurvedRoadBezier::EvaluateCubic(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    // For one coordinate with points 0, 0, 8, 8 and t = 0.5, the quadratics give 2 and 6, and the
    // result is 4.
    return Lerp(EvaluateQuadratic(a, b, c, t), EvaluateQuadratic(b, c, d, t), t);
}

} // namespace BezierCurvedRoad
