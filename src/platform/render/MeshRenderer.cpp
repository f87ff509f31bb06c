/*
 * Supplies a mesh object's bounds and draw items. Both MeshRenderer methods look up the MeshFilter
 * on each call and ask it for the mesh, so swapping the mesh or primitive takes effect without any
 * notification.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void MeshFilter::DescribeContent(TypeBuilder<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh);
    t.Field("primitive", &MeshFilter::primitive);
}

const Mesh* MeshFilter::sharedMesh() const {
    if (Mesh* m = mesh.Get()) {
        // Building on first use here means bounds and CollectDraws both get finished geometry,
        // whichever runs first.
        m->EnsureBuilt();
        return m;
    }
    return Meshes::Primitive(primitive);
}

void MeshRenderer::DescribeContent(TypeBuilder<MeshRenderer>& t) {
    t.Base<Renderer>();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    // No mesh gives a zero-sized box at the object's position.
    if (!mesh) return Bounds(transform().position(), Vector3(0.0f));
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const RenderView&, std::vector<DrawItem>& out) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->indices.empty()) return;
    const Matrix4x4& model = transform().localToWorldMatrix();
    for (int s = 0; s < mesh->submeshCount(); ++s)
        out.push_back(MakeItem(*mesh, s, model, s));
}

} // namespace Platform
