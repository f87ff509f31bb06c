#pragma once
// Meshes on the GPU: uploaded on first use and again when their version changes, freed once
// the mesh is gone.
#include "platform/render/GLInternal.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Platform::GLDetail {

class MeshCache {
public:
    MeshCache() = default;
    // Needs the context of the uploads to be current.
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Binds the vertex array of `mesh`, uploading it first if it is new or changed.
    void Bind(const Mesh& mesh);
    // Frees the buffers of meshes destroyed since the last purge.
    void Purge();

    // Interleaved position, normal, colour and texture coordinate.
    static constexpr int FloatsPerVertex = 12;
    // Points the bound vertex array's attributes into the bound GL_ARRAY_BUFFER in that layout.
    static void DescribeVertices();

private:
    struct GpuMesh {
        Ref<Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
    };
    static void Free(GpuMesh& g);

    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    // Interleaved vertices of the upload in progress, kept for the next one.
    std::vector<float> _scratch;
};

} // namespace Platform::GLDetail
