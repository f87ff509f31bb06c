#include "platform/effects/Outline.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Platform {

BOWMAN_REGISTER(Outline, "Outline");
void Outline::DescribeContent(TypeBuilder<Outline>& t) {
    t.Field("color", &Outline::color);
    t.Field("width", &Outline::width);
}

// One outlined mesh: its smoothed normals (kept while the mesh does not change) and the hull
// drawn this frame, in world space.
struct Outline::Hull {
    const Mesh* source = nullptr;
    uint64_t sourceVersion = 0;
    Ref<Mesh> sourceRef;
    std::vector<Vector3> smoothNormals;
    Mesh mesh{"Outline"};
};

Outline::Outline() : _material("Outline") {
    _material.shader = ShaderKind::Unlit;
    castShadows = false;
    receiveShadows = false;
}
Outline::Outline(const Outline& other)
    : Renderer(other), color(other.color), width(other.width), _material("Outline") {
    _material.shader = ShaderKind::Unlit;
}
Outline::~Outline() = default;

std::vector<Renderer*> Outline::Targets() const {
    std::vector<Renderer*> out;
    for (Renderer* r : GetComponentsInChildren<Renderer>()) {
        if (r == this || !r->isActiveAndEnabled()) continue;
        if (dynamic_cast<Outline*>(r) || dynamic_cast<ParticleSystem*>(r) || dynamic_cast<LineRenderer*>(r))
            continue;
        out.push_back(r);
    }
    return out;
}

float Outline::WorldWidth(const RenderView& view, float distance) const {
    const float pixels = std::max(0.0f, width) * 2.0f / static_cast<float>(std::max(1, view.height));
    if (view.camera && view.camera->orthographic) return pixels * view.camera->orthographicSize;
    const float fov = view.camera ? view.camera->fieldOfView : 60.0f;
    return pixels * std::max(distance, 0.0f) * std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Bounds Outline::bounds() const {
    Bounds b(transform().position(), Vector3(0.0f));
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
// Vertices at one place share one direction, so split (flat-shaded) corners do not tear open.
// Its length makes every face meeting there move out by the full offset: a cube's corner goes
// out along its diagonal by the offset times the square root of 3.
std::vector<Vector3> SmoothNormals(const Mesh& m) {
    struct Key {
        int x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>(k.x) * 73856093u ^ static_cast<size_t>(k.y) * 19349663u ^
                   static_cast<size_t>(k.z) * 83492791u;
        }
    };
    const float cell = std::max(glm::length(m.bounds().size()), 1e-3f) * 1e-4f;
    const auto key = [&](const Vector3& p) {
        return Key{static_cast<int>(std::lround(p.x / cell)), static_cast<int>(std::lround(p.y / cell)),
                   static_cast<int>(std::lround(p.z / cell))};
    };
    const auto normal = [&](size_t i) {
        return i < m.normals.size() ? Normalized(m.normals[i]) : Vectors::zero;
    };
    std::unordered_map<Key, Vector3, Hash> sums;
    sums.reserve(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i)
        sums[key(m.vertices[i])] += normal(i);
    for (auto& [k, sum] : sums)
        sum = Normalized(sum);
    std::unordered_map<Key, float, Hash> least;
    least.reserve(sums.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Key k = key(m.vertices[i]);
        const float d = glm::dot(sums[k], normal(i));
        auto [it, added] = least.emplace(k, d);
        if (!added) it->second = std::min(it->second, d);
    }
    std::vector<Vector3> out(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Key k = key(m.vertices[i]);
        // Sharp spikes would stab far out; three times is a cube's corner and then some.
        out[i] = sums[k] / std::clamp(least[k], 1.0f / 3.0f, 1.0f);
    }
    return out;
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
        if (!item.mesh || item.twoSided || (item.material && item.material->isTransparent())) continue;
        // One hull per mesh and placement, whatever its sub-meshes.
        bool seen = false;
        for (const auto& [mesh, model] : done)
            seen |= mesh == item.mesh && model == item.model;
        if (seen) continue;
        done.emplace_back(item.mesh, item.model);

        if (used == _hulls.size()) _hulls.push_back(std::make_unique<Hull>());
        Hull& h = *_hulls[used++];
        const Mesh& src = *item.mesh;
        if (h.source != &src || h.sourceRef.Get() != &src || h.sourceVersion != src.version()) {
            h.source = &src;
            h.sourceRef = Ref<Mesh>(const_cast<Mesh*>(&src));
            h.sourceVersion = src.version();
            h.smoothNormals = SmoothNormals(src);
        }
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const Bounds wb = src.bounds().Transformed(item.model);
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
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            m.indices[i] = src.indices[i];
            m.indices[i + 1] = src.indices[i + 2];
            m.indices[i + 2] = src.indices[i + 1];
        }
        m.submeshes.assign(1, {0, static_cast<uint32_t>(m.indices.size())});
        m.MarkChanged();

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
    _hulls.resize(used);
}

} // namespace Platform
