#pragma once
// Cuts triangle meshes into closed pieces along planes, capping every cut. Caps are exact for
// convex pieces; a concave mesh gets caps over its cut's outline.
#include "platform/math/Math.h"

#include <vector>

namespace Platform {

class Mesh;

namespace MeshCutting {

struct Vertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
    Color color{1.0f};
};

struct Triangle {
    Vertex v[3];
    int submesh = 0;
};

using Piece = std::vector<Triangle>;

// Points x with dot(normal, x) == offset; `normal` need not be unit length.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float offset = 0.0f;
};

Piece FromMesh(const Mesh& mesh);
// The piece's triangles as a mesh with one sub-mesh per submesh index (0..submeshCount-1),
// positions moved by -origin.
Mesh ToMesh(const Piece& piece, int submeshCount, const Vector3& origin);

// Splits along the plane: `front` gets what lies on the normal's side. Cut faces go to
// sub-mesh `capSubmesh`. `epsilon` is the distance that counts as on the plane.
void Split(const Piece& piece, const Plane& plane, int capSubmesh, float epsilon, Piece& front, Piece& back);

// Axis-aligned bounds of the piece's vertices; false for an empty piece.
bool Bounds(const Piece& piece, Vector3& lo, Vector3& hi);
// Enclosed volume (positive for a closed surface wound outwards).
float Volume(const Piece& piece);

} // namespace MeshCutting
} // namespace Platform
