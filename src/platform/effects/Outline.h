#pragma once
// A coloured rim around the meshes of its object and its children, drawn while the component
// is enabled: each mesh is drawn again, pushed out along its smoothed normals by `width`
// pixels and turned inside out, so only the part outside the mesh's own silhouette shows.
// Put it after the object's mesh renderer (it is a renderer too). Content:
//   {"type": "Outline", "enabled": false, "color": "#FFD24A", "width": 4}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Outline : public Renderer {
    BOWMAN_CONTENT(Outline);

public:
    Outline();
    Outline(const Outline& other);
    ~Outline() override;

    Color color{1.0f, 0.82f, 0.29f, 1.0f};
    // Pixels on screen.
    float width = 4.0f;

    // The renderers outlined: mesh renderers of this object and its active children (lines,
    // particles and other outlines are left out).
    std::vector<Renderer*> Targets() const;
    // The world-space offset that `width` pixels make at `distance` metres in `view`.
    float WorldWidth(const RenderView& view, float distance) const;

    Bounds bounds() const override;
    void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

private:
    struct Hull;
    Material _material;
    std::vector<std::unique_ptr<Hull>> _hulls;
    std::vector<DrawItem> _scratch;
};

} // namespace Platform
