/*
 * Builds one mesh out of simple primitives and bends it on the CPU by blend shapes and bone
 * matrices. EnsureBuilt turns the content into a bind pose, a bone index for each vertex and a
 * list of moved vertices for each shape. Skin adds the weighted shapes in bone space, then carries
 * the vertices to world space in _skinned. Drawing and bounds both go through skinnedMesh, which
 * builds when needed. The const methods change shared mutable state without a lock, so calls on
 * one renderer must not overlap across threads.
 */
#include "platform/animation/SkinnedMeshRenderer.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

void SkinnedMeshPart::DescribeContent(TypeBuilder<SkinnedMeshPart>& t) {
    t.Field("bone", &SkinnedMeshPart::bone);
    t.Field("shape", &SkinnedMeshPart::shape);
    t.Field("position", &SkinnedMeshPart::position);
    t.Field("rotation", &SkinnedMeshPart::rotation);
    t.Field("scale", &SkinnedMeshPart::scale);
    t.Field("color", &SkinnedMeshPart::color);
    t.Field("submesh", &SkinnedMeshPart::submesh);
}

void BlendShapeMove::DescribeContent(TypeBuilder<BlendShapeMove>& t) {
    t.Field("bone", &BlendShapeMove::bone);
    t.Field("center", &BlendShapeMove::center);
    t.Field("radius", &BlendShapeMove::radius);
    t.Field("offset", &BlendShapeMove::offset);
}

void BlendShape::DescribeContent(TypeBuilder<BlendShape>& t) {
    t.Field("name", &BlendShape::name);
    t.Field("moves", &BlendShape::moves);
}

void SkinnedMeshRenderer::DescribeContent(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Base<Renderer>();
    t.Field("bones", &SkinnedMeshRenderer::bones);
    t.Field("parts", &SkinnedMeshRenderer::parts);
    t.Field("blendShapes", &SkinnedMeshRenderer::blendShapes);
    t.Field("blendShapeWeights", &SkinnedMeshRenderer::_weights);
}

SkinnedMeshRenderer::SkinnedMeshRenderer() : _bind("Bind pose"), _skinned("Skinned") {}
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::Warn(const std::string& message) const {
    // One flag serves every message sent through here, so after the first warning this renderer's
    // later ones are dropped, whatever they say.
    if (_warned) return;
    _warned = true;
    EngineLog::Warning("SkinnedMeshRenderer on \"" + sceneObject().name() + "\": " + message);
}

namespace {
// Characters are many and seen small: fewer facets than the shared primitives.
Mesh LowPoly(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return Meshes::Sphere(0.5f, 10, 6);
    case PrimitiveType::Capsule:
        return Meshes::Capsule(0.5f, 2.0f, 8);
    case PrimitiveType::Cylinder:
        return Meshes::Cylinder(0.5f, 2.0f, 8);
    case PrimitiveType::Cone:
        return Meshes::Cone(0.5f, 1.0f, 8);
    // The remaining shapes are copied from the shared primitives. A type without one gives an
    // empty mesh, which EnsureBuilt leaves out.
    default: {
        const Mesh* shared = Meshes::Primitive(type);
        return shared ? *shared : Mesh();
    }
    }
}

Matrix4x4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
    // Applied to a point from right to left: scale, then rotation, then translation. A part is
    // thus stretched along its own axes before it is turned.
    return glm::scale(glm::translate(Matrix4x4(1.0f), p) * glm::mat4_cast(r), s);
}
} // namespace

void SkinnedMeshRenderer::Rebuild() {
    // Building starts the shape list afresh from blendShapes, so shapes added through
    // AddBlendShape are gone afterwards and must be added again. The weights stay, matched to the
    // shapes by index.
    _built = false;
    EnsureBuilt();
}

void SkinnedMeshRenderer::EnsureBuilt() const {
    if (_built) return;
    _built = true;
    _dirty = true;
    _bind.Clear();
    _vertexBones.clear();
    for (const SkinnedMeshPart& p : parts) {
        const Mesh shape = LowPoly(p.shape);
        if (shape.vertices.empty()) continue;
        _bind.Append(shape, Trs(p.position, p.rotation, p.scale), p.submesh, p.color);
        // Only the new entries get this part's bone; resize leaves earlier ones alone. If the
        // first part has 24 vertices and the second 50, entries 24 to 73 take the second part's
        // bone. This keeps one entry per bind vertex, which Skin relies on.
        _vertexBones.resize(_bind.vertices.size(), p.bone);
    }
    _shapes.clear();
    for (const BlendShape& b : blendShapes) {
        Shape s;
        s.name = b.name;
        for (uint32_t v = 0; v < _bind.vertices.size(); ++v) {
            Vector3 delta(0.0f);
            for (const BlendShapeMove& m : b.moves) {
                if (m.bone != _vertexBones[v] || m.radius <= 0.0f) continue;
                // Falls from 1 at the center to 0 at the radius. With radius 0.6, a vertex 0.15
                // away gets 0.75, so an offset of -0.4 moves it by -0.3. Several moves of one
                // shape that reach the same vertex add up.
                const float falloff = 1.0f - Distance(_bind.vertices[v], m.center) / m.radius;
                if (falloff > 0.0f) delta += m.offset * falloff;
            }
            // Only moved vertices are stored, so skinning a small shape costs little on a large
            // mesh.
            if (delta != Vectors::zero) {
                s.vertices.push_back(v);
                s.deltas.push_back(delta);
            }
        }
        // Added even when it moves nothing, so that shape indices match those of blendShapes and
        // weights set before building still fit.
        _shapes.push_back(std::move(s));
    }
    // Skin rewrites only the vertices and normals. Colors, uv, indices and submeshes do not depend
    // on the pose, so copying them once per build is enough.
    _skinned.vertices = _bind.vertices;
    _skinned.normals = _bind.normals;
    _skinned.colors = _bind.colors;
    _skinned.uv = _bind.uv;
    _skinned.indices = _bind.indices;
    _skinned.submeshes = _bind.submeshes;
    _skinned.MarkChanged();
}

int SkinnedMeshRenderer::vertexCount() const {
    EnsureBuilt();
    return static_cast<int>(_bind.vertices.size());
}

int SkinnedMeshRenderer::AddBlendShape(std::string name, std::vector<Vector3> deltas) {
    EnsureBuilt();
    // The offsets are matched to vertices by position in the list, so a different count cannot be
    // applied. The mesh is built first to have a count to compare with.
    if (deltas.size() != _bind.vertices.size()) {
        EngineLog::Warning("SkinnedMeshRenderer on \"" + sceneObject().name() + "\": the blend shape \"" +
                           name + "\" has " + std::to_string(deltas.size()) + " offsets for " +
                           std::to_string(_bind.vertices.size()) + " vertices");
        return -1;
    }
    Shape s;
    s.name = std::move(name);
    for (uint32_t v = 0; v < deltas.size(); ++v)
        if (deltas[v] != Vectors::zero) {
            s.vertices.push_back(v);
            s.deltas.push_back(deltas[v]);
        }
    _shapes.push_back(std::move(s));
    _dirty = true;
    return static_cast<int>(_shapes.size()) - 1;
}

// Until the mesh is built the shapes are the content's, in order; building (only drawing and
// bounds need it) adds none, so weights can be set on a renderer nothing ever draws.
int SkinnedMeshRenderer::blendShapeCount() const {
    return static_cast<int>(_built ? _shapes.size() : blendShapes.size());
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    if (!_built) {
        for (size_t i = 0; i < blendShapes.size(); ++i)
            if (blendShapes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    for (size_t i = 0; i < _shapes.size(); ++i)
        if (_shapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Warn("there is no blend shape " + std::to_string(index) + " (it has " +
             std::to_string(blendShapeCount()) + ")");
        return;
    }
    const size_t i = static_cast<size_t>(index);
    // The weights may be fewer than the shapes, a missing one counting as 0. Setting index 3 on an
    // empty list makes four entries, the first three 0.
    if (_weights.size() <= i) _weights.resize(i + 1, 0.0f);
    const float w = Mathf::Clamp(weight, 0.0f, 100.0f);
    if (_weights[i] != w) _dirty = true;
    _weights[i] = w;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) {
        Warn("there is no blend shape " + std::to_string(index) + " (it has " +
             std::to_string(blendShapeCount()) + ")");
        return 0.0f;
    }
    const size_t i = static_cast<size_t>(index);
    // Clamped on reading as well, because weights loaded from content do not pass through
    // SetBlendShapeWeight.
    return i < _weights.size() ? Mathf::Clamp(_weights[i], 0.0f, 100.0f) : 0.0f;
}

void SkinnedMeshRenderer::Skin() const {
    const size_t n = _bind.vertices.size();
    std::vector<Vector3>& out = _skinned.vertices;
    std::vector<Vector3>& normals = _skinned.normals;
    // Starts from the bind pose each time, so offsets never pile up from one skinning to the next.
    // They are added before the bone matrices because they are given in bone space.
    out = _bind.vertices;
    for (size_t s = 0; s < _shapes.size(); ++s) {
        const float w = (s < _weights.size() ? Mathf::Clamp(_weights[s], 0.0f, 100.0f) : 0.0f) / 100.0f;
        if (w <= 0.0f) continue;
        const Shape& shape = _shapes[s];
        for (size_t k = 0; k < shape.vertices.size(); ++k)
            out[shape.vertices[k]] += shape.deltas[k] * w;
    }
    // One matrix per bone; a bone that is gone leaves its vertices on the renderer's object.
    const Matrix4x4& own = transform().localToWorldMatrix();
    std::vector<Matrix4x4>& matrices = _boneMatrices;
    // Slot 0 is the renderer's own object and bone b sits in slot b + 1, so index -1, an index
    // past the list and a missing bone all end up with the own matrix.
    matrices.assign(bones.size() + 1, own);
    for (size_t b = 0; b < bones.size(); ++b)
        if (const SceneObject* o = bones[b].Get()) matrices[b + 1] = o->transform().localToWorldMatrix();
    // Neither -1 nor a list index, so a first vertex on the renderer's own object still loads its
    // matrix. Vertices of one part are consecutive and share a bone, so the inverse below is
    // worked out at most once per part.
    int lastBone = -2;
    Matrix4x4 m(1.0f);
    glm::mat3 nm(1.0f);
    for (size_t v = 0; v < n; ++v) {
        const int bone = _vertexBones[v];
        if (bone != lastBone) {
            lastBone = bone;
            const size_t slot =
                bone >= 0 && static_cast<size_t>(bone) < bones.size() ? static_cast<size_t>(bone) + 1 : 0;
            m = matrices[slot];
            // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
            // With scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.5, 1, 0) before it is
            // normalized.
            nm = glm::transpose(glm::inverse(glm::mat3(m)));
        }
        out[v] = Vector3(m * Vector4(out[v], 1.0f));
        // Taken from the bind pose, so blend shapes move vertices without changing the normals'
        // directions.
        normals[v] = Normalized(nm * _bind.normals[v]);
    }
    _skinned.MarkChanged();
    _dirty = false;
}

const Mesh& SkinnedMeshRenderer::skinnedMesh() const {
    EnsureBuilt();
    // Bones move every frame, so once a frame; weights changed within the frame count too.
    const int64_t frame = Time::State().frameCount;
    // A bone moved after the first call in a frame shows from the next frame on, unless a changed
    // weight or a rebuild sets _dirty before then.
    if (_dirty || frame != _skinnedFrame) {
        _skinnedFrame = frame;
        Skin();
    }
    return _skinned;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Mesh& m = skinnedMesh();
    // With no vertices there is nothing to enclose, so the bounds shrink to a point at the object.
    return m.vertices.empty() ? Bounds(transform().position(), Vector3(0.0f)) : m.bounds();
}

void SkinnedMeshRenderer::CollectDraws(const RenderView&, std::vector<DrawItem>& out) {
    const Mesh& mesh = skinnedMesh();
    if (mesh.indices.empty()) return;
    // The vertices are already in world space, so each item gets the identity matrix; the object's
    // own matrix would move them a second time.
    for (int s = 0; s < mesh.submeshCount(); ++s)
        out.push_back(MakeItem(mesh, s, Matrix4x4(1.0f), s));
}

} // namespace Platform
