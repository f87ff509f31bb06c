#pragma once
// A strip through a list of points that always faces the camera (ropes, trails, aim lines).
// Content: {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 3, 0]], "startWidth": 0.05}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Platform {

// Soft, unlit white: a line or particle system without a material shows its own colours.
const Material& DefaultParticleMaterial();

class LineRenderer : public Renderer {
    BOWMAN_CONTENT(LineRenderer);

public:
    LineRenderer();
    // Copies the settings; the strip is rebuilt for the copy.
    LineRenderer(const LineRenderer& other);

    std::vector<Vector3> positions;
    // Metres across at the first and the last point.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    // Points in world space; otherwise in the object's space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (0 is read for them).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }

    Bounds bounds() const override;
    void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

    // The strip as last built for a camera.
    const Mesh& strip() const { return _strip; }

protected:
    const Material& FallbackMaterial() const override { return DefaultParticleMaterial(); }

private:
    Vector3 WorldPoint(int index) const;
    Mesh _strip;
};

} // namespace Platform
