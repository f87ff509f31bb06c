/*
 * Keeps one set of GL objects per mesh address and rebuilds its contents on demand. Bind looks the
 * mesh up, reuses the stored vertex array when owner and version both match, and otherwise
 * interleaves the mesh's separate arrays into _scratch and uploads them. Purge and the destructor
 * release the GL objects, so both need the right context current.
 */
#include "platform/render/GLMeshCache.h"

#include "platform/render/Mesh.h"

namespace Platform::GLDetail {

// Offsets are counted in floats: 0, 3, 6 and 10 become bytes 0, 12, 24 and 40 in a 48-byte stride.
// Locations 0 to 3 must match the inputs of SceneVertex, and the offsets must match the order Bind
// writes.
void MeshCache::DescribeVertices() {
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
}

MeshCache::~MeshCache() {
    for (auto& [mesh, g] : _meshes)
        Free(g);
}

void MeshCache::Free(GpuMesh& g) {
    gl.DeleteVertexArrays(1, &g.vao);
    gl.DeleteBuffers(1, &g.vbo);
    gl.DeleteBuffers(1, &g.ebo);
}

void MeshCache::Bind(const Mesh& mesh) {
    // A missing entry is created here without an owner, so even a mesh at version 0 fails the test
    // below and is uploaded.
    GpuMesh& g = _meshes[&mesh];
    // The same address may now hold another mesh: only a live owner's version counts.
    if (g.owner.Get() == &mesh && g.version == mesh.version()) {
        gl.BindVertexArray(g.vao);
        return;
    }
    if (!g.vao) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ebo);
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        DescribeVertices();
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the latter is bound again before the upload.
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const size_t n = mesh.vertices.size();
    _scratch.resize(n * FloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* v = &_scratch[i * FloatsPerVertex];
        const Vector3& p = mesh.vertices[i];
        // Optional arrays may be empty or short: vertices past their end get an upward normal,
        // white and a zero texture coordinate.
        const Vector3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f);
        const Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z;
        v[6] = c.r, v[7] = c.g, v[8] = c.b, v[9] = c.a, v[10] = t.x, v[11] = t.y;
    }
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                  GL_DYNAMIC_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_DYNAMIC_DRAW);
    g.owner = Ref<Mesh>(const_cast<Mesh*>(&mesh));
    g.version = mesh.version();
}

void MeshCache::Purge() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.owner) {
            Free(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform::GLDetail
