#pragma once
// Copies of vectors with one component replaced, random vectors and texture coordinates.
#include "platform/math/Math.h"

namespace Norvane::Systems::Utility {

// Texture coordinates count from a corner, local positions from the centre.
Platform::Vector2 TextureCoordToLocalPosition(Platform::Vector2 coord, Platform::Vector2 size);
Platform::Vector2 LocalPositionToTextureCoord(Platform::Vector2 local, Platform::Vector2 size);
// A float in [v.x, v.y], both ends possible.
float Random(Platform::Vector2 v);
Platform::Vector2 SetX(Platform::Vector2 v, float x);
Platform::Vector2 SetY(Platform::Vector2 v, float y);

Platform::Vector3 SetX(Platform::Vector3 v, float x);
Platform::Vector3 SetY(Platform::Vector3 v, float y);
Platform::Vector3 SetZ(Platform::Vector3 v, float z);
// Each component drawn in [a.c, b.c], x first, then y, then z.
Platform::Vector3 Random(Platform::Vector3 a, Platform::Vector3 b);

// Each component to the nearest int, halves to even (std::out_of_range outside the int range).
Platform::Vector3Int ToVector3Int(Platform::Vector3 v);

} // namespace Norvane::Systems::Utility
