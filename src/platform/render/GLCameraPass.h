#pragma once
// What one camera sees: the sun's shadow map, the frame's uniforms, opaque things near to far,
// the sky where they left the far plane, blended things far to near, then the world's 2D layer.
#include "platform/render/DrawList2D.h"
#include "platform/render/GLMeshCache.h"
#include "platform/render/GLPass2D.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLShaders.h"
#include "platform/render/LightSelection.h"
#include "platform/render/Renderer.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform {
class Camera;
class Light;
class RenderModule;
class RenderSettings;
struct RenderStats;
} // namespace Platform

namespace Platform::GLDetail {

class CameraPass {
public:
    CameraPass(MeshCache& meshes, Pass2D& pass2D) : _meshes(meshes), _pass2D(pass2D) {}
    // Needs the context of Init to be current.
    ~CameraPass();
    CameraPass(const CameraPass&) = delete;
    CameraPass& operator=(const CameraPass&) = delete;

    bool Init(std::string& error);
    // Draws into the default framebuffer of `width` × `height` pixels.
    void Draw(const RenderModule& world, const Camera& camera, int width, int height, const Layer2D& world2D,
              RenderStats& stats);
    // Draws once in each pipeline state of Draw into a `width` × `height` default framebuffer,
    // which is left to be cleared; the 2D pass's world layer included.
    void WarmUp(int width, int height);
    // Point and spot lights that light one view; clamped to what the shader holds.
    void SetPointLightLimit(int limit);
    // Where that area starts in the framebuffer, in pixels.
    void SetOrigin(int x, int y) {
        _originX = x;
        _originY = y;
    }

private:
    // The frame's values every draw of the scene shader shares.
    struct SceneUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection;
        GLint color, emission, saturation, smoothness, mode, receiveShadows;
        GLint cameraPosition, ambientSky, ambientGround;
        GLint sun, sunDirection, sunColor, shadows, shadowStrength, shadowMap, shadowTexel;
        GLint pointCount, pointPositionRange, pointColor, pointSpot;
        GLint fogMode, fogColor, fogParams;
    };
    struct DepthUniforms {
        GLint model, lightViewProjection;
    };
    struct SkyUniforms {
        GLint inverseViewProjection, sky, horizon, ground;
    };
    using Sorted = std::vector<std::pair<float, const DrawItem*>>;

    RenderView ViewOf(const Camera& camera) const;
    // The brightest directional light, and the point and spot lights that light most of the view.
    void ChooseLights(const RenderModule& world, const RenderView& view, const Frustum& frustum);
    ShadowFilter ShadowsOf(const RenderSettings& settings) const;
    // The sun's view of a square around what the camera sees, snapped to whole texels.
    Matrix4x4 LightViewProjection(const RenderView& view, const RenderSettings& settings) const;
    void BeginShadowMap(const Matrix4x4& lightViewProjection);
    void EndShadowMap();
    void DrawShadowMap(const Matrix4x4& lightViewProjection, RenderStats& stats);
    void Clear(const Camera& camera);
    void SetFrameUniforms(const RenderView& view, const RenderSettings& settings,
                          const Matrix4x4& viewProjection, const Matrix4x4& lightViewProjection,
                          ShadowFilter shadows);
    // Splits what is in the view into opaque (near to far) and blended (far to near) draws.
    void SortVisible(const RenderView& view, const Frustum& frustum);
    void SetMaterial(const DrawItem& item);
    void DrawOne(const DrawItem& item, RenderStats& stats);
    void DrawSky(const RenderView& view, const RenderSettings& settings);

    MeshCache& _meshes;
    Pass2D& _pass2D;
    Program _scene, _depth, _sky;
    SceneUniforms _sceneUniforms{};
    DepthUniforms _depthUniforms{};
    SkyUniforms _skyUniforms{};
    GLuint _skyVao = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    int _width = 0, _height = 0;
    int _originX = 0, _originY = 0;

    // Kept from camera to camera and frame to frame, so a steady frame allocates nothing.
    std::vector<DrawItem> _items;
    Sorted _opaque, _blended;
    const Light* _sun = nullptr;
    std::vector<LocalLight> _localLights;
    // The component of each entry of _localLights.
    std::vector<const Light*> _localSources;
    std::vector<LocalLightPick> _picks;
    int _pointLightLimit = MaxPointLights;
};

} // namespace Platform::GLDetail
