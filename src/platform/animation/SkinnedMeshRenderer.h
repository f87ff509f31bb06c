#pragma once
// A mesh bent by bones and blend shapes. It is built from primitives, each part following one
// bone (an index into `bones`; -1 follows the renderer's own object) and given in that bone's
// space, so a character's body rides its skeleton and falls with its ragdoll. A blend shape
// moves the vertices near a point, by less the further they are, to its full offset at weight
// 100. Content:
//   {"type": "SkinnedMeshRenderer", "materials": ["@Skin", "@Shirt"], "bones": ["#Hips", "#Hips/Spine"],
//    "parts": [{"bone": 1, "shape": "Capsule", "position": [0, 0.2, 0], "scale": [0.3, 0.2, 0.2], "submesh":
//    1}], "blendShapes": [{"name": "Draw", "moves": [{"center": [0, 0, 0], "radius": 0.6, "offset": [0, 0,
//    -0.4]}]}], "blendShapeWeights": [0]}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

struct SkinnedMeshPart {
    BOWMAN_CONTENT(SkinnedMeshPart);
    // Index into the renderer's bones; -1 is the renderer's own object.
    int bone = -1;
    PrimitiveType shape = PrimitiveType::Box;
    // In the bone's space.
    Vector3 position{0.0f};
    Quaternion rotation = QuaternionIdentity;
    Vector3 scale{1.0f};
    Color color{1.0f};
    int submesh = 0;
};

struct BlendShapeMove {
    BOWMAN_CONTENT(BlendShapeMove);
    // Moves the vertices of the parts on this bone (as in SkinnedMeshPart).
    int bone = -1;
    // In the bone's space: vertices at `center` move by all of `offset`, those `radius` away
    // or further not at all, linearly between.
    Vector3 center{0.0f};
    float radius = 0.1f;
    Vector3 offset{0.0f};
};

struct BlendShape {
    BOWMAN_CONTENT(BlendShape);
    std::string name;
    std::vector<BlendShapeMove> moves;
};

class SkinnedMeshRenderer : public Renderer {
    BOWMAN_CONTENT(SkinnedMeshRenderer);

public:
    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;

    std::vector<Ref<SceneObject>> bones;
    std::vector<SkinnedMeshPart> parts;
    std::vector<BlendShape> blendShapes;

    int blendShapeCount() const;
    // -1 when there is none of that name.
    int GetBlendShapeIndex(std::string_view name) const;
    // 0 (none) to 100 (the full offset); out of that range it is clamped. A shape that does not
    // exist is reported once and ignored (its weight reads 0).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    // A blend shape given as one offset per vertex, in the space of each vertex's bone (code
    // that builds its own shapes). Returns its index, or -1 when the count does not match.
    int AddBlendShape(std::string name, std::vector<Vector3> deltas);
    // Builds the vertices again from `parts` and `blendShapes` (after changing them in code).
    void Rebuild();
    int vertexCount() const;

    // The mesh as bent this frame, in world space.
    const Mesh& skinnedMesh() const;

    Bounds bounds() const override;
    void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

private:
    void EnsureBuilt() const;
    void Skin() const;
    void Warn(const std::string& message) const;

    std::vector<float> _weights; // content: "blendShapeWeights"

    // Runtime.
    struct Shape {
        std::string name;
        std::vector<uint32_t> vertices; // those it moves
        std::vector<Vector3> deltas;
    };
    mutable bool _built = false;
    mutable Mesh _bind; // vertices and normals in their bones' spaces
    mutable std::vector<int> _vertexBones;
    mutable std::vector<Shape> _shapes;
    mutable Mesh _skinned;
    // The bones' matrices of the last skinning, kept so that skinning does not allocate.
    mutable std::vector<Matrix4x4> _boneMatrices;
    mutable int64_t _skinnedFrame = -1;
    mutable bool _dirty = true;
    mutable bool _warned = false;
};

} // namespace Platform
