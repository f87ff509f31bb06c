/*
 * Small vector helpers: the setters change and return their by-value copy, so the caller's vector
 * stays as it was, while random draws go through DrawRange and rounding through ToInt.
 */
#include "utility/VectorExtensions.h"

#include "utility/NumberExtensions.h"
#include "utility/RandomDraw.h"

namespace Norvane::Systems::Utility {

using Platform::Vector2;
using Platform::Vector3;

Vector2 TextureCoordToLocalPosition(Vector2 coord, Vector2 size) {
    // With size (4, 2) the corner (0, 0) becomes (-2, -1) and the centre (2, 1) becomes (0, 0);
    // LocalPositionToTextureCoord adds the same half back.
    return coord - size * 0.5f;
}

Vector2 LocalPositionToTextureCoord(Vector2 local, Vector2 size) {
    return local + size * 0.5f;
}

float Random(Vector2 v) {
    return DrawRange(v.x, v.y);
}

Vector2 SetX(Vector2 v, float x) {
    v.x = x;
    return v;
}

Vector2 SetY(Vector2 v, float y) {
    v.y = y;
    return v;
}

Vector3 SetX(Vector3 v, float x) {
    v.x = x;
    return v;
}

Vector3 SetY(Vector3 v, float y) {
    v.y = y;
    return v;
}

Vector3 SetZ(Vector3 v, float z) {
    v.z = z;
    return v;
}

Vector3 Random(Vector3 a, Vector3 b) {
    // Separate statements fix the order of the draws.
    const float x = DrawRange(a.x, b.x);
    const float y = DrawRange(a.y, b.y);
    const float z = DrawRange(a.z, b.z);
    return {x, y, z};
}

Platform::Vector3Int ToVector3Int(Vector3 v) {
    return {ToInt(v.x), ToInt(v.y), ToInt(v.z)};
}

} // namespace Norvane::Systems::Utility
