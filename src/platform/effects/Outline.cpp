/*
 * Draws a rim by adding, for each opaque mesh its targets would draw, an inflated inside-out copy
 * in world space. CollectDraws gathers the targets' own draw items, keeps one per mesh and
 * placement, and refills a pooled Hull for it. The work is layered by how often it changes: Weld
 * runs for a new source mesh or vertex count, SmoothNormals when the mesh's version moves on, and
 * the hull's vertices are rebuilt on each call. The draw items hold raw pointers to the hull
 * meshes and the material, so both must outlive them.
 */
#include "platform/effects/Outline.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Platform {

void Outline::DescribeContent(TypeBuilder<Outline>& t) {
    t.Field("color", &Outline::color);
    t.Field("width", &Outline::width);
}

// One outlined mesh: its smoothed normals (kept while the mesh does not change) and the hull
// drawn this frame, in world space.
struct Outline::Hull {
    // The address alone could match a new mesh placed where an unloaded one was, so sourceRef must
    // still resolve to it as well.
    const Mesh* source = nullptr;
    uint64_t sourceVersion = 0;
    Ref<Mesh> sourceRef;
    // One index per source vertex, each below groups, which also sizes sums and least.
    std::vector<uint32_t> group;
    uint32_t groups = 0;
    std::vector<Vector3> sums;
    std::vector<float> least;
    // Not unit length: the extra length, up to 3, carries the corner correction.
    std::vector<Vector3> smoothNormals;
    Mesh mesh{"Outline"};
};

Outline::Outline() : _material("Outline") {
    _material.shader = ShaderKind::Unlit;
    castShadows = false;
    receiveShadows = false;
}
// The hulls are not copied; the copy builds its own when it first collects draws. It also has its
// own material, since CollectDraws writes the colour into it.
Outline::Outline(const Outline& other)
    : Renderer(other), color(other.color), width(other.width), _material("Outline") {
    _material.shader = ShaderKind::Unlit;
}
// Defined here because destroying the hull pointers needs the complete Hull type, which the header
// only declares.
Outline::~Outline() = default;

std::vector<Renderer*> Outline::Targets() const {
    std::vector<Renderer*> out;
    for (Renderer* r : GetComponentsInChildren<Renderer>()) {
        // Including itself would make CollectDraws call itself without end.
        if (r == this || !r->isActiveAndEnabled()) continue;
        if (dynamic_cast<Outline*>(r) || dynamic_cast<ParticleSystem*>(r) || dynamic_cast<LineRenderer*>(r))
            continue;
        out.push_back(r);
    }
    return out;
}

// Converts pixels to a fraction of half the view's height, then scales by that half height in
// world units. With width 4, height 1080, a 60 degree view and distance 10, that is 8 / 1080 * 10
// * tan(30°), about 0.043. An orthographic view ignores distance. Negative widths, and negative
// distances in perspective, give 0.
float Outline::WorldWidth(const RenderView& view, float distance) const {
    const float pixels = std::max(0.0f, width) * 2.0f / static_cast<float>(std::max(1, view.height));
    if (view.camera && view.camera->orthographic) return pixels * view.camera->orthographicSize;
    const float fov = view.camera ? view.camera->fieldOfView : 60.0f;
    return pixels * std::max(distance, 0.0f) * std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Bounds Outline::bounds() const {
    Bounds b(transform().position(), Vector3(0.0f));
    // The first target replaces the starting point instead of growing it, so the object's own
    // position does not stretch the box.
    bool first = true;
    for (Renderer* r : Targets()) {
        if (first)
            b = r->bounds();
        else
            b.Encapsulate(r->bounds());
        first = false;
    }
    return b;
}

namespace {
// Which vertices sit at one place: found once per mesh (a skinned mesh bends every frame, but
// vertices that start together stay together), as a group index per vertex.
uint32_t Weld(const Mesh& m, std::vector<uint32_t>& group) {
    struct Key {
        int x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            // Converting before multiplying makes negative coordinates wrap as unsigned values
            // instead of overflowing an int.
            return static_cast<size_t>(k.x) * 73856093u ^ static_cast<size_t>(k.y) * 19349663u ^
                   static_cast<size_t>(k.z) * 83492791u;
        }
    };
    // A ten-thousandth of the bounding box's diagonal: 0.0002 for a diagonal of 2. The floor keeps
    // the divisions below valid for a mesh with no extent.
    const float cell = std::max(glm::length(m.bounds().size()), 1e-3f) * 1e-4f;
    std::unordered_map<Key, uint32_t, Hash> index;
    index.reserve(m.vertices.size());
    group.resize(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& p = m.vertices[i];
        const Key k{static_cast<int>(std::lround(p.x / cell)), static_cast<int>(std::lround(p.y / cell)),
                    static_cast<int>(std::lround(p.z / cell))};
        // A known place keeps its old index and a new one takes the next number, so places A, B, A
        // give 0, 1, 0.
        group[i] = index.emplace(k, static_cast<uint32_t>(index.size())).first->second;
    }
    return static_cast<uint32_t>(index.size());
}

// Vertices of one group share one direction, so split (flat-shaded) corners do not tear open.
// Its length makes every face meeting there move out by the full offset: a cube's corner goes
// out along its diagonal by the offset times the square root of 3.
void SmoothNormals(const Mesh& m, const std::vector<uint32_t>& group, uint32_t groups,
                   std::vector<Vector3>& sums, std::vector<float>& least, std::vector<Vector3>& out) {
    const auto normal = [&](size_t i) {
        return i < m.normals.size() ? Normalized(m.normals[i]) : Vectors::zero;
    };
    sums.assign(groups, Vector3(0.0f));
    least.assign(groups, 1.0f);
    for (size_t i = 0; i < m.vertices.size(); ++i)
        sums[group[i]] += normal(i);
    for (Vector3& sum : sums)
        sum = Normalized(sum);
    // This needs the finished, normalized sums. The least dot product belongs to the face that
    // leans furthest from the shared direction. On a right-angled edge it is 0.707, so the length
    // becomes 1.414 and both faces move out by 1.414 * 0.707 = 1.
    for (size_t i = 0; i < m.vertices.size(); ++i)
        least[group[i]] = std::min(least[group[i]], glm::dot(sums[group[i]], normal(i)));
    out.resize(m.vertices.size());
    // Sharp spikes would stab far out; three times is a cube's corner and then some.
    for (size_t i = 0; i < m.vertices.size(); ++i)
        out[i] = sums[group[i]] / std::clamp(least[group[i]], 1.0f / 3.0f, 1.0f);
}
} // namespace

void Outline::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
    _material.color = Color(Vector3(color), 1.0f);
    _scratch.clear();
    for (Renderer* r : Targets())
        r->CollectDraws(view, _scratch);

    const Vector3 forward = view.rotation * Vectors::forward;
    size_t used = 0;
    std::vector<std::pair<const Mesh*, Matrix4x4>> done;
    for (const DrawItem& item : _scratch) {
        // A transparent mesh would let the hull show through its whole surface.
        if (!item.mesh || item.twoSided || (item.material && item.material->isTransparent())) continue;
        // One hull per mesh and placement, whatever its sub-meshes.
        bool seen = false;
        for (const auto& [mesh, model] : done)
            seen |= mesh == item.mesh && model == item.model;
        if (seen) continue;
        done.emplace_back(item.mesh, item.model);

        // Hulls are held by pointer so that growing the list does not move the meshes that draw
        // items already point to.
        if (used == _hulls.size()) _hulls.push_back(std::make_unique<Hull>());
        Hull& h = *_hulls[used++];
        const Mesh& src = *item.mesh;
        const bool sameMesh = h.source == &src && h.sourceRef.Get() == &src;
        if (!sameMesh || h.group.size() != src.vertices.size()) {
            h.source = &src;
            h.sourceRef = Ref<Mesh>(const_cast<Mesh*>(&src));
            h.groups = Weld(src, h.group);
            // Any value other than the current version will do: it forces the normals to be
            // rebuilt below, as they depend on the new groups.
            h.sourceVersion = src.version() - 1;
        }
        if (h.sourceVersion != src.version()) {
            h.sourceVersion = src.version();
            SmoothNormals(src, h.group, h.groups, h.sums, h.least, h.smoothNormals);
        }
        // The inverse transpose keeps normals square to their faces under uneven scaling. The
        // result is normalized and given back the smooth normal's length, so the object's scale
        // does not alter the rim's width.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const Bounds wb = src.bounds().Transformed(item.model);
        // One offset serves the whole hull, measured at the depth of its bounds' centre along the
        // view direction.
        const float offset = WorldWidth(view, glm::dot(wb.center - view.position, forward));

        Mesh& m = h.mesh;
        m.vertices.resize(src.vertices.size());
        m.normals.resize(src.vertices.size());
        m.colors.assign(src.vertices.size(), Color(1.0f));
        m.uv.assign(src.vertices.size(), Vector2(0.0f));
        for (size_t i = 0; i < src.vertices.size(); ++i) {
            const Vector3& smooth = h.smoothNormals[i];
            const Vector3 n = Normalized(normalMatrix * smooth) * glm::length(smooth);
            m.vertices[i] = Vector3(item.model * Vector4(src.vertices[i], 1.0f)) + n * offset;
            m.normals[i] = -Normalized(n);
        }
        // Inside out: the hull's far side is what shows behind the mesh's edges.
        m.indices.resize(src.indices.size() - src.indices.size() % 3);
        // Swapping the last two corners reverses the winding. Leftover indices that make no full
        // triangle are dropped: 8 indices give 6.
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            m.indices[i] = src.indices[i];
            m.indices[i + 1] = src.indices[i + 2];
            m.indices[i + 2] = src.indices[i + 1];
        }
        m.submeshes.assign(1, {0, static_cast<uint32_t>(m.indices.size())});
        m.MarkChanged();

        // No model matrix is set, as the vertices are already in world space.
        DrawItem d;
        d.mesh = &m;
        d.submesh = 0;
        d.material = &_material;
        d.values = _material.Resolve(nullptr);
        d.castShadows = false;
        d.receiveShadows = false;
        d.renderer = this;
        out.push_back(d);
    }
    // Frees hulls this call did not need. The next call rewrites the remaining ones, so draw items
    // from an earlier call must be used before it.
    _hulls.resize(used);
}

} // namespace Platform
