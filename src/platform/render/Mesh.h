#pragma once
// Triangle geometry with normals, colours and texture coordinates, split into sub-meshes that
// each take one material of the renderer (sub-mesh i draws with material i). Front faces wind
// clockwise as seen from outside.
//
// Content builds a mesh from primitives, so a prop is one mesh with a material per part:
//   {"type": "Mesh", "name": "Keypad", "parts": [
//     {"shape": "Box", "scale": [0.3, 0.4, 0.05]},
//     {"shape": "Box", "position": [0, 0.12, -0.03], "scale": [0.2, 0.08, 0.01], "submesh": 1}]}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/scene/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The built-in shapes, sized like the colliders of the same name: a 1 m cube, a sphere and a
// cylinder 1 m across (the cylinder 2 m tall), a capsule of radius 0.5 and height 2 along Y,
// a 10 × 10 m plane facing up, a 1 m quad facing -Z (towards a camera that looks along +Z),
// and a few composed props whose second sub-mesh is their trim (barrel hoops, crate frame,
// tree crown).
enum class PrimitiveType {
    None,
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Quad,
    Cone,
    Barrel,
    Crate,
    Tree,
    Rock
};
BOWMAN_ENUM(PrimitiveType, {{"None", PrimitiveType::None},
                            {"Box", PrimitiveType::Box},
                            {"Cube", PrimitiveType::Box},
                            {"Sphere", PrimitiveType::Sphere},
                            {"Capsule", PrimitiveType::Capsule},
                            {"Cylinder", PrimitiveType::Cylinder},
                            {"Plane", PrimitiveType::Plane},
                            {"Quad", PrimitiveType::Quad},
                            {"Cone", PrimitiveType::Cone},
                            {"Barrel", PrimitiveType::Barrel},
                            {"Crate", PrimitiveType::Crate},
                            {"Tree", PrimitiveType::Tree},
                            {"Rock", PrimitiveType::Rock}});

// One primitive placed inside a composed mesh.
struct MeshPart {
    BOWMAN_CONTENT(MeshPart);
    PrimitiveType shape = PrimitiveType::Box;
    Vector3 position{0.0f};
    Quaternion rotation = QuaternionIdentity;
    Vector3 scale{1.0f};
    // Multiplies the material colour of this part's vertices.
    Color color{1.0f};
    int submesh = 0;
};

class Mesh : public Asset {
    BOWMAN_CONTENT(Mesh);

public:
    struct SubMesh {
        uint32_t start = 0; // first index
        uint32_t count = 0; // indices
    };

    explicit Mesh(std::string name = {});
    Mesh(const Mesh& other) = default;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    // Triangles, three per face; sub-meshes are ranges of this list.
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;

    // Content: the parts the geometry is built from, when it is first used.
    std::vector<MeshPart> parts;

    int submeshCount() const { return static_cast<int>(submeshes.size()); }
    const Bounds& bounds() const { return _bounds; }
    // Changes whenever the geometry does, so renderers know to upload it again.
    uint64_t version() const { return _version; }

    void Clear();
    // Call after editing the vertex or index lists: fills missing normals, colours and texture
    // coordinates, puts every index without a sub-mesh into the last one, and recomputes the
    // bounds.
    void MarkChanged();
    void RecalculateNormals();
    // Appends `other` transformed by `m`, its vertex colours tinted, every triangle going to
    // sub-mesh `submesh` (created when missing). Triangles stay front-facing under a mirroring
    // matrix.
    void Append(const Mesh& other, const Matrix4x4& m, int submesh = 0, const Color& tint = Color(1.0f));
    // Builds the geometry from `parts` when it has not been built yet.
    void EnsureBuilt();

private:
    Bounds _bounds;
    uint64_t _version = 0;
    bool _built = false;
};

namespace Meshes {
// The shared built-in mesh of a shape; null for None.
const Mesh* Primitive(PrimitiveType type);
Mesh Build(PrimitiveType type);
Mesh Box(const Vector3& size);
Mesh Sphere(float radius, int longitude = 24, int latitude = 16);
Mesh Cylinder(float radius, float height, int segments = 24);
Mesh Cone(float radius, float height, int segments = 24);
// Along Y, caps included in `height`.
Mesh Capsule(float radius, float height, int segments = 20);
Mesh Plane(float width, float depth);
Mesh Quad(float width, float height);
} // namespace Meshes

} // namespace Platform
