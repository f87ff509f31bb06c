/*
 * Builds triangle meshes, either from primitive shapes made in code or by joining such shapes as
 * described by a mesh's parts. Generators add vertices and triangles through Builder, and Append
 * merges one finished mesh into another under a transform. Both end in MarkChanged, which evens
 * out the vertex arrays, completes the sub-mesh ranges, recomputes the bounds and assigns a new
 * version. Code that edits the arrays directly has to call it too. Primitive builds each shared
 * shape once, and EnsureBuilt draws on those shapes when it first assembles a mesh from its parts.
 */
#include "platform/render/Mesh.h"

#include "platform/content/FieldCodecs.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>

namespace Platform {

void MeshPart::DescribeContent(TypeBuilder<MeshPart>& t) {
    t.Field("shape", &MeshPart::shape);
    t.Field("position", &MeshPart::position);
    t.Field("rotation", &MeshPart::rotation);
    t.Field("scale", &MeshPart::scale);
    t.Field("color", &MeshPart::color);
    t.Field("submesh", &MeshPart::submesh);
}

void Mesh::DescribeContent(TypeBuilder<Mesh>& t) {
    t.Field("parts", &Mesh::parts);
}

namespace {
// One counter serves all meshes, so two calls of MarkChanged never hand out the same version, even
// on different meshes.
std::atomic<uint64_t> nextVersion{1};

// Adds triangles wound so that they face along the vertex normals.
struct Builder {
    Mesh& m;
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product points to the side from which a, b, c runs anticlockwise. If that
        // opposes the summed vertex normals, two corners are swapped, so callers may pass corners
        // in either direction but must give correct normals.
        const Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners must go round the outline, since the quad is split along the diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

Matrix4x4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
    Matrix4x4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns gives rotation times scale, so a point is scaled first, then
    // rotated, then moved.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

void AppendPrimitive(Mesh& into, PrimitiveType type, const Matrix4x4& m, int submesh, const Color& tint) {
    // PrimitiveType::None has no mesh and adds nothing.
    if (const Mesh* p = Meshes::Primitive(type)) into.Append(*p, m, submesh, tint);
}
} // namespace

Mesh::Mesh(std::string name) : Asset(std::move(name)) {}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    indices.clear();
    submeshes.clear();
    MarkChanged();
}

// Brings the derived state in line with the arrays. Normals of the right length are kept as they
// are, even if vertices have moved, so after moving vertices call RecalculateNormals first.
// Missing colours become white and missing texture coordinates zero.
void Mesh::MarkChanged() {
    const size_t n = vertices.size();
    if (normals.size() != n) RecalculateNormals();
    colors.resize(n, Color(1.0f));
    uv.resize(n, Vector2(0.0f));
    uint32_t covered = 0;
    for (const SubMesh& s : submeshes)
        covered = std::max(covered, s.start + s.count);
    // Indices beyond the last range go to the last sub-mesh. With 36 indices and no sub-meshes, an
    // empty one is added and then stretched to {0, 36}.
    if (covered < indices.size()) {
        if (submeshes.empty()) submeshes.push_back({0, 0});
        submeshes.back().count = static_cast<uint32_t>(indices.size()) - submeshes.back().start;
    }
    if (n == 0) {
        _bounds = Bounds();
    } else {
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        _bounds = Bounds::FromMinMax(lo, hi);
    }
    _version = nextVersion++;
    // Also keeps EnsureBuilt from replacing geometry made by hand with the parts.
    _built = true;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised on purpose: its length is twice the triangle's area, so larger
        // triangles weigh more in the normal of a shared vertex.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = Normalized(n);
}

// Needs `other` to have a normal for each vertex, which MarkChanged ensures. It must not be this
// mesh, as the loop would then lengthen the array it is walking.
void Mesh::Append(const Mesh& other, const Matrix4x4& m, int submesh, const Color& tint) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to the surface when the scale differs
    // between axes; the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // A scale such as (-1, 1, 1) has a negative determinant and turns triangles inside out, so
    // their last two corners are swapped below.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vector3(m * Vector4(other.vertices[i], 1.0f)));
        normals.push_back(Normalized(normalMatrix * other.normals[i]));
        colors.push_back((i < other.colors.size() ? other.colors[i] : Color(1.0f)) * tint);
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2(0.0f));
    }
    // Indices of one sub-mesh stay contiguous: the new triangles go in at the end of theirs.
    submesh = std::max(submesh, 0);
    // Ranges skipped over are created empty: appending to sub-mesh 2 of an empty mesh also makes 0
    // and 1.
    while (static_cast<int>(submeshes.size()) <= submesh)
        submeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
    std::vector<uint32_t> added;
    added.reserve(other.indices.size());
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                       c = base + other.indices[i + 2];
        if (mirrored)
            added.insert(added.end(), {a, c, b});
        else
            added.insert(added.end(), {a, b, c});
    }
    SubMesh& target = submeshes[static_cast<size_t>(submesh)];
    const uint32_t at = target.start + target.count;
    // Ranges must lie in order for this to work. With {0, 36} and {36, 12}, six indices for
    // sub-mesh 0 go in at 36, giving {0, 42} and {42, 12}.
    indices.insert(indices.begin() + at, added.begin(), added.end());
    target.count += static_cast<uint32_t>(added.size());
    for (size_t s = static_cast<size_t>(submesh) + 1; s < submeshes.size(); ++s)
        submeshes[s].start += static_cast<uint32_t>(added.size());
    MarkChanged();
}

void Mesh::EnsureBuilt() {
    // Parts are read for the first build only; changing them on a built mesh has no effect here.
    if (_built || parts.empty()) return;
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    indices.clear();
    submeshes.clear();
    for (const MeshPart& p : parts)
        AppendPrimitive(*this, p.shape, Trs(p.position, p.rotation, p.scale), p.submesh, p.color);
    // Append has already done this for each shape it added. If all the parts are None, this call
    // is what marks the mesh as built.
    MarkChanged();
}

namespace Meshes {

Mesh Box(const Vector3& size) {
    Mesh m("Box");
    Builder b{m};
    const Vector3 h = size * 0.5f;
    const std::array<Vector3, 6> normals = {Vector3(1, 0, 0),  Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                            Vector3(0, -1, 0), Vector3(0, 0, 1),  Vector3(0, 0, -1)};
    // Each face gets its own four vertices, 24 in all, because corners shared between faces could
    // not have flat normals.
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = glm::cross(n, u);
        // For size (2, 4, 6) the +x face has its centre at (1, 0, 0), and du and dv reach 2 along
        // y and 3 along z.
        const Vector3 c = n * h;
        const Vector3 du = u * h, dv = v * h;
        const uint32_t i0 = b.Vertex(c - du - dv, n, {0, 0});
        const uint32_t i1 = b.Vertex(c + du - dv, n, {1, 0});
        const uint32_t i2 = b.Vertex(c + du + dv, n, {1, 1});
        const uint32_t i3 = b.Vertex(c - du + dv, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    m.MarkChanged();
    return m;
}

// Rows run from the bottom pole to the top one. Each row repeats its first position at the end, so
// the texture can reach u = 1 at the seam. Both counts must be positive, as they are divisors.
Mesh Sphere(float radius, int longitude, int latitude) {
    Mesh m("Sphere");
    Builder b{m};
    for (int y = 0; y <= latitude; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(latitude);
        const float theta = v * Mathf::PI;
        for (int x = 0; x <= longitude; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(longitude);
            const float phi = u * 2.0f * Mathf::PI;
            const Vector3 n(std::sin(theta) * std::cos(phi), -std::cos(theta),
                            std::sin(theta) * std::sin(phi));
            b.Vertex(n * radius, n, {u, v});
        }
    }
    const int row = longitude + 1;
    for (int y = 0; y < latitude; ++y)
        for (int x = 0; x < longitude; ++x) {
            const uint32_t a = static_cast<uint32_t>(y * row + x), c = a + static_cast<uint32_t>(row);
            // All vertices of a pole row share one position, so the triangle with two corners
            // there has no area and is left out. Rock's 10 by 7 sphere thus has 120 triangles
            // instead of 140.
            if (y > 0) b.Triangle(a, a + 1, c + 1);
            if (y < latitude - 1) b.Triangle(a, c + 1, c);
        }
    m.MarkChanged();
    return m;
}

namespace {
// Side wall between two heights, with smooth normals leaning by `slope`.
void Ring(Builder& b, float r0, float y0, float r1, float y1, int segments) {
    const uint32_t start = static_cast<uint32_t>(b.m.vertices.size());
    // Going from radius 0.5 to 0 over a height of 1 gives 0.5, so the normals lean upwards. The
    // floor avoids dividing by zero when the heights are equal.
    const float slope = (r0 - r1) / std::max(y1 - y0, 1e-4f);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2.0f * Mathf::PI;
        const Vector3 dir(std::cos(a), 0.0f, std::sin(a));
        const Vector3 n = Normalized(dir + Vector3(0.0f, slope, 0.0f));
        b.Vertex(dir * r0 + Vector3(0, y0, 0), n, {u, 0});
        b.Vertex(dir * r1 + Vector3(0, y1, 0), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate between lower and upper edge, so segment i starts at 2i; the order
        // below goes along the bottom and back along the top.
        const uint32_t a = start + static_cast<uint32_t>(i * 2);
        b.Quad(a, a + 2, a + 3, a + 1);
    }
}
void Cap(Builder& b, float r, float y, bool up, int segments) {
    const Vector3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    // The rim gets its own vertices, since a wall's vertices at the same place have sideways
    // normals and sharing them would round off the edge.
    const uint32_t start = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        b.Vertex({std::cos(a) * r, y, std::sin(a) * r}, n,
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, start + static_cast<uint32_t>(i), start + static_cast<uint32_t>(i + 1));
}
} // namespace

Mesh Cylinder(float radius, float height, int segments) {
    Mesh m("Cylinder");
    Builder b{m};
    Ring(b, radius, -height * 0.5f, radius, height * 0.5f, segments);
    Cap(b, radius, height * 0.5f, true, segments);
    Cap(b, radius, -height * 0.5f, false, segments);
    m.MarkChanged();
    return m;
}

Mesh Cone(float radius, float height, int segments) {
    Mesh m("Cone");
    Builder b{m};
    // With an upper radius of 0 the top vertices all meet at the tip, yet each keeps the normal of
    // its own direction, so the side shades smoothly.
    Ring(b, radius, -height * 0.5f, 0.0f, height * 0.5f, segments);
    Cap(b, radius, -height * 0.5f, false, segments);
    m.MarkChanged();
    return m;
}

Mesh Capsule(float radius, float height, int segments) {
    Mesh m("Capsule");
    Builder b{m};
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below the
    // diameter gives 0 and leaves a sphere of the full radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int rings = segments / 2;
    // Latitude rows from the bottom pole to the top one; the equator row appears twice, once
    // for each hemisphere, so the straight part between them is a plain band.
    const int row = segments + 1;
    int rows = 0;
    for (int hemi = 0; hemi < 2; ++hemi)
        for (int y = 0; y <= rings; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(rings);
            // The lower hemisphere covers angles from 0 to half of pi and the upper one the rest,
            // so the two equator rows have equal normals and differ only in height.
            const float theta = (hemi == 0 ? t * 0.5f : 0.5f + t * 0.5f) * Mathf::PI;
            const float yOffset = hemi == 0 ? -half : half;
            for (int x = 0; x <= segments; ++x) {
                const float u = static_cast<float>(x) / static_cast<float>(segments);
                const float phi = u * 2.0f * Mathf::PI;
                const Vector3 n(std::sin(theta) * std::cos(phi), -std::cos(theta),
                                std::sin(theta) * std::sin(phi));
                // Rows are numbered across both hemispheres: 16 segments give 18 rows, and the
                // last has v = 17 / 17 = 1.
                b.Vertex(n * radius + Vector3(0, yOffset, 0), n,
                         {u, static_cast<float>(rows) / (2 * rings + 1)});
            }
            ++rows;
        }
    for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x < segments; ++x) {
            const uint32_t a = static_cast<uint32_t>(y * row + x), c = a + static_cast<uint32_t>(row);
            // The first and last rows are poles, where one triangle of each pair would have no
            // area.
            if (y > 0) b.Triangle(a, a + 1, c + 1);
            if (y < rows - 2) b.Triangle(a, c + 1, c);
        }
    m.MarkChanged();
    return m;
}

Mesh Plane(float width, float depth) {
    Mesh m("Plane");
    Builder b{m};
    const Vector3 n(0, 1, 0);
    const float w = width * 0.5f, d = depth * 0.5f;
    const uint32_t a = b.Vertex({-w, 0, -d}, n, {0, 0});
    const uint32_t c = b.Vertex({w, 0, -d}, n, {1, 0});
    const uint32_t e = b.Vertex({w, 0, d}, n, {1, 1});
    const uint32_t f = b.Vertex({-w, 0, d}, n, {0, 1});
    // Taken in this order the corners face down; Builder turns the triangles to follow the upward
    // normal.
    b.Quad(a, c, e, f);
    m.MarkChanged();
    return m;
}

Mesh Quad(float width, float height) {
    Mesh m("Quad");
    Builder b{m};
    // The visible side faces negative z, and Builder winds the triangles to match.
    const Vector3 n(0, 0, -1);
    const float w = width * 0.5f, h = height * 0.5f;
    const uint32_t a = b.Vertex({-w, -h, 0}, n, {0, 0});
    const uint32_t c = b.Vertex({w, -h, 0}, n, {1, 0});
    const uint32_t e = b.Vertex({w, h, 0}, n, {1, 1});
    const uint32_t f = b.Vertex({-w, h, 0}, n, {0, 1});
    b.Quad(a, c, e, f);
    m.MarkChanged();
    return m;
}

namespace {
Mesh Barrel() {
    Mesh m("Barrel");
    // Staves bulge a little: three stacked bands of a cylinder.
    Mesh body("BarrelBody");
    Builder b{body};
    // Neighbouring bands share a radius where they meet, 0.5 at heights -0.15 and 0.15, so the
    // wall has no gaps.
    Ring(b, 0.44f, -0.5f, 0.5f, -0.15f, 24);
    Ring(b, 0.5f, -0.15f, 0.5f, 0.15f, 24);
    Ring(b, 0.5f, 0.15f, 0.44f, 0.5f, 24);
    Cap(b, 0.44f, 0.5f, true, 24);
    Cap(b, 0.44f, -0.5f, false, 24);
    body.MarkChanged();
    m.Append(body, Matrix4x4(1.0f), 0);
    const Mesh hoop = Cylinder(0.5f, 0.06f, 24);
    // The hoops sit just proud of the staves.
    for (float y : {-0.33f, 0.33f})
        m.Append(hoop, Trs({0, y, 0}, QuaternionIdentity, {1.02f, 1.0f, 1.02f}), 1);
    return m;
}

Mesh Crate() {
    Mesh m("Crate");
    // The core's faces lie at 0.47 and the bars reach 0.5, so the panels look sunk into the frame.
    m.Append(Box(Vector3(0.94f)), Matrix4x4(1.0f), 0);
    const Mesh edge = Box(Vector3(1.0f));
    const float t = 0.08f;
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < 4; ++i) {
            Vector3 p(0.0f), s(t);
            s[axis] = 1.0f;
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            // The two bits of i choose among the four edges parallel to the axis. A bar's centre
            // lies at 0.5 - 0.04 = 0.46 or at -0.46, which puts its outer side exactly on the unit
            // cube.
            p[a1] = (i & 1 ? 0.5f : -0.5f) - (i & 1 ? t : -t) * 0.5f;
            p[a2] = (i & 2 ? 0.5f : -0.5f) - (i & 2 ? t : -t) * 0.5f;
            m.Append(edge, Trs(p, QuaternionIdentity, s), 1);
        }
    return m;
}

Mesh Tree() {
    Mesh m("Tree");
    m.Append(Cylinder(0.12f, 1.0f, 12), Trs({0, 0.5f, 0}, QuaternionIdentity, Vector3(1.0f)), 0);
    // This cone spans heights 0.8 to 2.4 and the next 1.7 to 2.9, while the trunk ends at 1, so
    // the pieces overlap without gaps.
    m.Append(Cone(0.7f, 1.6f, 16), Trs({0, 1.6f, 0}, QuaternionIdentity, Vector3(1.0f)), 1);
    m.Append(Cone(0.5f, 1.2f, 16), Trs({0, 2.3f, 0}, QuaternionIdentity, Vector3(1.0f)), 1);
    return m;
}

Mesh Rock() {
    Mesh m = Sphere(0.5f, 10, 7);
    m.SetName("Rock");
    // A fixed lumpy pattern, so every rock is the same rock.
    for (Vector3& v : m.vertices) {
        // The factor stays between 0.82 and 1.18; the line below also flattens the height to 0.7
        // of that.
        const float k = 1.0f + 0.18f * std::sin(v.x * 11.0f + v.y * 7.0f) * std::cos(v.z * 9.0f - v.y * 5.0f);
        v *= Vector3(k, k * 0.7f, k);
    }
    // Needed before MarkChanged, which would see the right number of normals and keep those of the
    // smooth sphere.
    m.RecalculateNormals();
    m.MarkChanged();
    return m;
}
} // namespace

Mesh Build(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::None:
        return Mesh();
    case PrimitiveType::Box:
        return Box(Vector3(1.0f));
    case PrimitiveType::Sphere:
        return Sphere(0.5f);
    case PrimitiveType::Capsule:
        return Capsule(0.5f, 2.0f);
    case PrimitiveType::Cylinder:
        return Cylinder(0.5f, 2.0f);
    case PrimitiveType::Plane:
        return Plane(10.0f, 10.0f);
    case PrimitiveType::Quad:
        return Quad(1.0f, 1.0f);
    case PrimitiveType::Cone:
        return Cone(0.5f, 1.0f);
    case PrimitiveType::Barrel:
        return Barrel();
    case PrimitiveType::Crate:
        return Crate();
    case PrimitiveType::Tree:
        return Tree();
    case PrimitiveType::Rock:
        return Rock();
    }
    return Mesh();
}

// The shape's enum value is its slot in the cache, so a shape with value 12 or more yields null
// until the array is enlarged. Callers share the returned mesh and do not own it.
const Mesh* Primitive(PrimitiveType type) {
    if (type == PrimitiveType::None) return nullptr;
    static std::array<std::unique_ptr<Mesh>, 12> cache;
    const size_t i = static_cast<size_t>(type);
    if (i >= cache.size()) return nullptr;
    // Built on the main thread on first use and never freed, like the engine's other built-ins.
    if (!cache[i]) cache[i] = std::make_unique<Mesh>(Build(type));
    return cache[i].get();
}

} // namespace Meshes
} // namespace Platform
