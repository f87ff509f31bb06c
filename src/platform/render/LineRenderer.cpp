/*
 * Builds a camera-facing ribbon through a list of points and submits it as one draw. CollectDraws
 * rebuilds the strip from scratch for the view it is given, so the mesh holds the shape for the
 * latest view only. Bounds come from the points and widths instead of the strip, and so do not
 * depend on a camera.
 */
#include "platform/render/LineRenderer.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void LineRenderer::DescribeContent(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>();
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
}

const Material& DefaultParticleMaterial() {
    static const Material m = [] {
        Material d("Default-Particle");
        d.shader = ShaderKind::Particle;
        return d;
    }();
    return m;
}

LineRenderer::LineRenderer() : _strip("Line") {
    castShadows = false;
    receiveShadows = false;
}

// Everything but the strip is copied; the new one stays empty until CollectDraws fills it.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other), positions(other.positions), startWidth(other.startWidth), endWidth(other.endWidth),
      startColor(other.startColor), endColor(other.endColor), useWorldSpace(other.useWorldSpace),
      loop(other.loop), _strip("Line") {}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list; converted to size_t unclamped, it would ask for an
    // enormous size.
    positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3(0.0f);
}

Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3& p = positions[static_cast<size_t>(index)];
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform().position(), Vector3(0.0f));
    Bounds b(WorldPoint(0), Vector3(0.0f));
    for (int i = 1; i < positionCount(); ++i)
        b.Encapsulate(WorldPoint(i));
    // The ribbon can turn any way to face the camera, so half the larger width is added on every
    // axis.
    b.extents += Vector3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
    const int n = positionCount();
    if (n < 2) return;
    _strip.vertices.clear();
    _strip.normals.clear();
    _strip.colors.clear();
    _strip.uv.clear();
    _strip.indices.clear();
    _strip.submeshes.clear();
    // A loop visits its first point again at the end, so that the closing piece has vertices with
    // their own colour and width.
    const int count = loop ? n + 1 : n;
    for (int k = 0; k < count; ++k) {
        const int i = k % n;
        const Vector3 p = WorldPoint(i);
        // With four looped points, k = 0 takes point 3 as its previous one, and k = 4, which is
        // point 0 again, takes point 1 as its next. An open line uses the end point itself, so its
        // end tangents follow the first and last segments.
        const Vector3 prev = WorldPoint(k == 0 ? (loop ? n - 1 : 0) : (k - 1) % n);
        const Vector3 next = WorldPoint(k + 1 >= count ? (loop ? 1 % n : n - 1) : (k + 1) % n);
        Vector3 tangent = Normalized(next - prev);
        if (tangent == Vector3(0.0f)) tangent = Vectors::right;
        const Vector3 toCamera = Normalized(view.position - p);
        Vector3 side = Normalized(glm::cross(tangent, toCamera));
        // Looking straight along the line leaves no sideways direction, so the up axis stands in
        // for the camera.
        if (side == Vector3(0.0f)) side = Normalized(glm::cross(tangent, Vectors::up));
        // At least two points are left here, so the divisor is never 0.
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        const float w = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        const Color c = glm::mix(startColor, endColor, t);
        for (float s : {-1.0f, 1.0f}) {
            _strip.vertices.push_back(p + side * (w * s));
            _strip.normals.push_back(toCamera);
            _strip.colors.push_back(c);
            // The particle shader rounds sprites by their texture coordinates; a line stays
            // solid along its middle.
            _strip.uv.push_back(Vector2(0.5f, s < 0 ? 0.0f : 1.0f));
        }
    }
    for (int k = 0; k + 1 < count; ++k) {
        const uint32_t a = static_cast<uint32_t>(k * 2);
        // Each point added two vertices, so k = 0 gives triangles 0, 2, 3 and 0, 3, 1.
        _strip.indices.insert(_strip.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    // The sub-mesh list was cleared above; this makes one that covers all the indices, which the
    // draw of sub-mesh 0 below needs.
    _strip.MarkChanged();
    // WorldPoint has already applied the object's transform, hence the identity matrix.
    DrawItem item = MakeItem(_strip, 0, Matrix4x4(1.0f), 0);
    item.twoSided = true;
    out.push_back(item);
}

} // namespace Platform
