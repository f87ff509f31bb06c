#pragma once
// A mesh on an object (MeshFilter) and its drawing (MeshRenderer). Content:
//   {"type": "MeshFilter", "primitive": "Barrel"}  or  {"type": "MeshFilter", "mesh": "@Keypad"}
//   {"type": "MeshRenderer", "materials": ["@Wood", "@Iron"]}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Platform {

class MeshFilter : public Component {
    BOWMAN_CONTENT(MeshFilter);

public:
    // A mesh asset wins over the primitive.
    Ref<Mesh> mesh;
    PrimitiveType primitive = PrimitiveType::None;

    // What is drawn; null when neither is set.
    const Mesh* sharedMesh() const;
    void SetMesh(Mesh* m) { mesh = m; }
};

class MeshRenderer : public Renderer {
    BOWMAN_CONTENT(MeshRenderer);

public:
    Bounds bounds() const override;
    void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;
};

} // namespace Platform
