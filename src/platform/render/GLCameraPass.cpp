/*
 * Renders one camera's view with OpenGL in a fixed order of passes that share member state. Draw
 * collects the items, chooses the lights, fills a depth texture from the sun if it casts shadows,
 * uploads the frame's uniforms, then draws opaque items, sky, blended items and the 2D layer. The
 * order matters: the chosen lights decide whether there is a shadow pass and feed the uniforms,
 * and the sorted lists point into the collected items. GL state carries over from step to step, so
 * each step sets what it needs or relies on the one before. Init must succeed before anything is
 * drawn.
 */
#include "platform/render/GLCameraPass.h"

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Platform::GLDetail {
namespace {

// Side of the square shadow texture in texels. The allocation, the shadow viewport, the texel
// snapping in LightViewProjection and the uShadowTexel uniform all rely on this one value.
constexpr int ShadowMapSize = 1536;

// Transparent shares the Lit mode, and Additive shares SoftSprite with Particle; what sets them
// apart is the blend function that BlendFor picks. A value outside the enumeration ends up as
// Unlit.
SurfaceMode ModeOf(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit:
    case ShaderKind::Transparent:
        return SurfaceMode::Lit;
    case ShaderKind::Particle:
    case ShaderKind::Additive:
        return SurfaceMode::SoftSprite;
    case ShaderKind::Unlit:
        break;
    }
    return SurfaceMode::Unlit;
}

// The fog switch wins over the mode, so a mode left set while fog is off still yields None.
FogShading FogOf(const RenderSettings& s) {
    if (!s.fog) return FogShading::None;
    switch (s.fogMode) {
    case FogMode::Linear:
        return FogShading::Linear;
    case FogMode::Exponential:
        return FogShading::Exponential;
    case FogMode::ExponentialSquared:
        return FogShading::ExponentialSquared;
    }
    return FogShading::None;
}

// Takes the full cone angle in degrees: 60 gives 30. The clamp keeps the half angle within 0.5 to
// 89.5, so its cosine stays positive and cannot be mistaken for the -2 that marks a point light.
// Light selection and the uniforms both use it, so they agree on the cone.
float SpotHalfAngle(const Light& l) {
    return std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f;
}

// Opaque things write depth and do not blend.
void OpaqueState() {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // Clockwise triangles are the front ones. Culling itself is switched on or off per item in
    // DrawOne.
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

// Blended things are depth tested but leave the depth buffer as it is.
void BlendedState() {
    // Leaves the depth test and its function alone, so OpaqueState or DrawSky must have set them
    // before.
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
}

void BlendFor(ShaderKind kind) {
    if (kind == ShaderKind::Additive)
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The last argument is a byte offset into the bound element buffer, not an index: a start of 6
// becomes 24. The mesh must therefore be bound first.
void DrawSubMesh(const Mesh::SubMesh& sm) {
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(sm.start) * sizeof(uint32_t)));
}

} // namespace

CameraPass::~CameraPass() {
    // A handle that is still zero was never created, for instance when Init stopped at a failed
    // link.
    if (_shadowFbo) gl.DeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) gl.DeleteTextures(1, &_shadowTexture);
    if (_skyVao) gl.DeleteVertexArrays(1, &_skyVao);
}

// Stops at the first program that fails to link, before any texture or framebuffer exists. If the
// framebuffer turns out incomplete, the objects made so far stay in the members for the destructor
// to delete.
bool CameraPass::Init(std::string& error) {
    if (!_scene.Link(SceneVertex, SceneFragment, error) || !_depth.Link(DepthVertex, DepthFragment, error) ||
        !_sky.Link(SkyVertex, SkyFragment, error))
        return false;
    const Program& s = _scene;
    // Locations are only defined once a program has linked, and stay fixed until it is linked
    // again, so one lookup here is enough. The designated initialisers must keep the declaration
    // order of SceneUniforms.
    _sceneUniforms = {.model = s.Uniform("uModel"),
                      .normalMatrix = s.Uniform("uNormalMatrix"),
                      .viewProjection = s.Uniform("uViewProjection"),
                      .lightViewProjection = s.Uniform("uLightViewProjection"),
                      .color = s.Uniform("uColor"),
                      .emission = s.Uniform("uEmission"),
                      .saturation = s.Uniform("uSaturation"),
                      .smoothness = s.Uniform("uSmoothness"),
                      .mode = s.Uniform("uMode"),
                      .receiveShadows = s.Uniform("uReceiveShadows"),
                      .cameraPosition = s.Uniform("uCameraPosition"),
                      .ambientSky = s.Uniform("uAmbientSky"),
                      .ambientGround = s.Uniform("uAmbientGround"),
                      .sun = s.Uniform("uSun"),
                      .sunDirection = s.Uniform("uSunDirection"),
                      .sunColor = s.Uniform("uSunColor"),
                      .shadows = s.Uniform("uShadows"),
                      .shadowStrength = s.Uniform("uShadowStrength"),
                      .shadowMap = s.Uniform("uShadowMap"),
                      .shadowTexel = s.Uniform("uShadowTexel"),
                      .pointCount = s.Uniform("uPointCount"),
                      .pointPositionRange = s.Uniform("uPointPositionRange"),
                      .pointColor = s.Uniform("uPointColor"),
                      .pointSpot = s.Uniform("uPointSpot"),
                      .fogMode = s.Uniform("uFogMode"),
                      .fogColor = s.Uniform("uFogColor"),
                      .fogParams = s.Uniform("uFogParams")};
    _depthUniforms = {.model = _depth.Uniform("uModel"),
                      .lightViewProjection = _depth.Uniform("uLightViewProjection")};
    _skyUniforms = {.inverseViewProjection = _sky.Uniform("uInverseViewProjection"),
                    .sky = _sky.Uniform("uSky"),
                    .horizon = _sky.Uniform("uHorizon"),
                    .ground = _sky.Uniform("uGround")};
    // Holds no attributes. A core profile context still needs some vertex array bound for
    // DrawSky's glDrawArrays.
    gl.GenVertexArrays(1, &_skyVao);

    gl.GenTextures(1, &_shadowTexture);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Samples beyond the map's edge read the farthest depth. With the LEQUAL comparison below they
    // count as lit, so whatever lies outside the sun's square gets no shadow.
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // A lookup now returns the result of comparing a reference depth with the stored one, rather
    // than the stored depth itself.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &_shadowFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    // There is no colour attachment, so colour output and reads are turned off; a draw buffer
    // naming a missing attachment can make the framebuffer incomplete.
    gl.DrawBuffer(GL_NONE);
    gl.ReadBuffer(GL_NONE);
    // Checks whichever framebuffer is bound, so it has to come before the unbinding.
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

void CameraPass::SetPointLightLimit(int limit) {
    // A negative limit becomes 0. The upper bound matters because SetFrameUniforms copies the
    // picks into arrays of MaxPointLights entries. The new limit takes effect at the next
    // ChooseLights.
    _pointLightLimit = std::clamp(limit, 0, MaxPointLights);
}

void CameraPass::Draw(const RenderModule& world, const Camera& camera, int width, int height,
                      const Layer2D& world2D, RenderStats& stats) {
    // Stored first because ViewOf copies the size into the view and EndShadowMap restores the
    // viewport from it.
    _width = width;
    _height = height;
    const RenderView view = ViewOf(camera);
    const RenderSettings& settings = RenderSettings::Current();
    const Matrix4x4 viewProjection = view.projection * view.view;
    const Frustum frustum(viewProjection);
    // This pass culls nothing yet: DrawShadowMap tests the items against the sun's volume and
    // SortVisible against the camera's, so an item outside the picture can still throw a shadow
    // into it.
    _items.clear();
    world.Collect(view, _items);
    // Has to precede ShadowsOf, which looks at the sun chosen here.
    ChooseLights(world, view, frustum);

    const ShadowFilter shadows = ShadowsOf(settings);
    Matrix4x4 lightViewProjection(1.0f);
    if (shadows != ShadowFilter::None) {
        lightViewProjection = LightViewProjection(view, settings);
        DrawShadowMap(lightViewProjection, stats);
    }

    // Repeats what EndShadowMap does, because without shadows that never ran.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(_originX, _originY, _width, _height);
    Clear(camera);
    SetFrameUniforms(view, settings, viewProjection, lightViewProjection, shadows);
    SortVisible(view, frustum);

    OpaqueState();
    for (const auto& [depth, item] : _opaque)
        DrawOne(*item, stats);
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(view, settings);
        // DrawSky made its own program current, and glUniform calls act on the current program.
        // The frame's uniforms need no second upload, since a program keeps its values.
        _scene.Use();
    }
    BlendedState();
    for (const auto& [depth, item] : _blended) {
        // Set for each item, because sorting by depth can mix additive and ordinary ones.
        BlendFor(item->material->shader);
        DrawOne(*item, stats);
    }
    if (!world2D.empty()) _pass2D.Draw(world2D, viewProjection, stats);
    // glClear obeys the depth mask. Left off, it would keep the next camera's Clear, and the clear
    // in BeginShadowMap, from resetting the depth.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// The view keeps a pointer to the camera, so it must not outlive it. The size comes from the
// members, which Draw sets beforehand.
RenderView CameraPass::ViewOf(const Camera& camera) const {
    RenderView view;
    view.camera = &camera;
    view.position = camera.transform().position();
    view.rotation = camera.transform().rotation();
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.width = _width;
    view.height = _height;
    return view;
}

// Directional lights compete for the single sun slot; point and spot lights go into two parallel
// lists that PickLocalLights then narrows down. The pointers kept here are read again later in the
// frame, so the lights must stay alive until then.
void CameraPass::ChooseLights(const RenderModule& world, const RenderView& view, const Frustum& frustum) {
    _sun = nullptr;
    _localLights.clear();
    _localSources.clear();
    for (const Light* l : world.lights()) {
        if (l->type == LightType::Directional) {
            // Compares intensity alone, not colour. With equal intensities the first one in the
            // list stays.
            if (!_sun || l->intensity > _sun->intensity) _sun = l;
            continue;
        }
        // The strongest colour channel scales the intensity: intensity 2 with colour (0.5, 0.8,
        // 0.1) counts as 1.6.
        const float brightness = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        const Vector3 position = l->transform().position();
        _localLights.push_back(
            l->type == LightType::Spot
                ? SpotReach(position, Normalized(l->transform().forward()), l->range, SpotHalfAngle(*l),
                            brightness)
                : LocalLight{.position = position, .range = l->range, .brightness = brightness});
        _localSources.push_back(l);
    }
    // SetFrameUniforms uses each pick's index to look up _localSources, so that list must keep the
    // same order as _localLights.
    PickLocalLights(_localLights, frustum, view.position, _pointLightLimit, _picks);
}

ShadowFilter CameraPass::ShadowsOf(const RenderSettings& settings) const {
    // Besides skipping needless work, this guards LightViewProjection, which dereferences the sun
    // and would divide by a texel size of zero at a shadow distance of zero.
    if (!_sun || _sun->shadows == LightShadows::None || settings.shadowDistance <= 0.0f)
        return ShadowFilter::None;
    return _sun->shadows == LightShadows::Soft ? ShadowFilter::Soft : ShadowFilter::Hard;
}

// With a shadow distance of 50 the radius is 30 and the centre lies 22.5 ahead of the camera.
// Along the view direction that reaches from 7.5 behind the camera to 52.5 in front of it, and one
// texel covers 60 / 1536 = 0.039 units.
Matrix4x4 CameraPass::LightViewProjection(const RenderView& view, const RenderSettings& settings) const {
    const Vector3 dir = Normalized(_sun->transform().forward());
    const float radius = settings.shadowDistance * 0.6f;
    Vector3 centre = view.position + (view.rotation * Vectors::forward) * (settings.shadowDistance * 0.45f);
    // An up vector parallel to the view direction leaves lookAt without a sideways axis, so a sun
    // within about 8 degrees of vertical uses forward instead.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vectors::forward : Vectors::up;
    // Looks from the world origin, not from the camera, so the texel grid stays put in the world
    // as long as the sun keeps its direction.
    Matrix4x4 lightView = glm::lookAtLH(Vector3(0.0f), dir, up);
    // Whole texels only, so shadows do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(ShadowMapSize);
    Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
    // With a texel of 0.0390625, an x of 1.0 is 25.6 texels and drops to 25, which is 0.9765625.
    // Depth is left as it is, since the grid only runs across the map.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    centre = Vector3(glm::inverse(lightView) * Vector4(c, 1.0f));
    // The eye sits three radii back towards the sun and the depth range is six radii long, so the
    // centre is about midway. Casters well outside the square's radius on the sun's side still
    // fall inside the range.
    lightView = glm::lookAtLH(centre - dir * radius * 3.0f, centre, up);
    const Matrix4x4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.05f, radius * 6.0f);
    return lightProjection * lightView;
}

// Leaves the depth program and shadow framebuffer active for the caller, who uploads a model
// matrix per draw and must finish with EndShadowMap.
void CameraPass::BeginShadowMap(const Matrix4x4& lightViewProjection) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.Viewport(0, 0, ShadowMapSize, ShadowMapSize);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    // Both faces cast: thin props and planes seen edge-on still shadow.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    gl.PolygonOffset(1.5f, 2.0f);
    _depth.Use();
    gl.UniformMatrix4fv(_depthUniforms.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

void CameraPass::EndShadowMap() {
    // Left on, the offset would shift the scene's own depths too. The depth function and culling
    // are not restored here; OpaqueState and DrawOne set them again.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(_originX, _originY, _width, _height);
}

void CameraPass::DrawShadowMap(const Matrix4x4& lightViewProjection, RenderStats& stats) {
    BeginShadowMap(lightViewProjection);
    const Frustum frustum(lightViewProjection);
    for (const DrawItem& item : _items) {
        // A depth map cannot hold partial cover, so a transparent item would cast a solid shadow.
        if (!item.castShadows || item.material->isTransparent()) continue;
        if (!frustum.Visible(item.mesh->bounds().Transformed(item.model))) continue;
        _meshes.Bind(*item.mesh);
        gl.UniformMatrix4fv(_depthUniforms.model, 1, GL_FALSE, glm::value_ptr(item.model));
        DrawSubMesh(item.mesh->submeshes[static_cast<size_t>(item.submesh)]);
        ++stats.drawCalls;
    }
    EndShadowMap();
}

// The driver turns a shader into machine code for each pipeline state it is drawn in, when a
// draw first needs it; each costs milliseconds. One tiny triangle in every state the pass uses
// moves that out of the first frame. Uniform values and geometry do not matter to it, the
// states, targets and bound textures do, so these draws go through the same state code.
void CameraPass::WarmUp(int width, int height) {
    _width = width;
    _height = height;
    GLuint vao = 0, vbo = 0;
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vbo);
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    // Uses the same vertex layout as the mesh cache. Only the first three floats of each corner
    // are filled; the rest stay zero.
    constexpr int N = MeshCache::FloatsPerVertex;
    std::array<float, 3 * N> corner{};
    for (int i = 0; i < 3; ++i) {
        corner[i * N + 0] = i == 1 ? -0.99f : -1.0f;
        corner[i * N + 1] = i == 2 ? -0.99f : -1.0f;
        corner[i * N + 2] = 0.5f;
    }
    gl.BufferData(GL_ARRAY_BUFFER, sizeof corner, corner.data(), GL_STATIC_DRAW);
    // Attribute pointers record the array buffer and vertex array bound at the time, so both are
    // bound above.
    MeshCache::DescribeVertices();
    const Matrix4x4 identity(1.0f);
    const RenderSettings& settings = RenderSettings::Current();

    BeginShadowMap(identity);
    gl.UniformMatrix4fv(_depthUniforms.model, 1, GL_FALSE, glm::value_ptr(identity));
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    EndShadowMap();

    const RenderView view;
    // ChooseLights does not run here, so this reads _sun and _picks as they stand: null and empty
    // before the first Draw.
    SetFrameUniforms(view, settings, identity, identity, ShadowFilter::None);
    gl.UniformMatrix4fv(_sceneUniforms.model, 1, GL_FALSE, glm::value_ptr(identity));
    OpaqueState();
    // The corners run counterclockwise under identity matrices while clockwise is the front, so
    // culling would discard the triangle.
    gl.Disable(GL_CULL_FACE);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    DrawSky(view, settings);
    // DrawSky switched both the program and the vertex array, so both are bound again.
    _scene.Use();
    gl.BindVertexArray(vao);
    BlendedState();
    // These two kinds reach both branches of BlendFor; Particle blends just as Transparent does.
    for (ShaderKind kind : {ShaderKind::Transparent, ShaderKind::Additive}) {
        BlendFor(kind);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
    }
    _pass2D.WarmUp(identity);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
    gl.DeleteBuffers(1, &vbo);
    gl.DeleteVertexArrays(1, &vao);
}

void CameraPass::Clear(const Camera& camera) {
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky is drawn after the opaque things, only where they left the far plane.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
        gl.ClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the colours already there, so this camera draws on top of an earlier one without being
    // hidden by its depths.
    case CameraClearFlags::Depth:
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
}

// Needs ChooseLights to have run for this view, and leaves the scene program current, which
// SetMaterial and DrawOne depend on.
void CameraPass::SetFrameUniforms(const RenderView& view, const RenderSettings& settings,
                                  const Matrix4x4& viewProjection, const Matrix4x4& lightViewProjection,
                                  ShadowFilter shadows) {
    _scene.Use();
    gl.UniformMatrix4fv(_sceneUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.UniformMatrix4fv(_sceneUniforms.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    gl.Uniform3f(_sceneUniforms.cameraPosition, view.position.x, view.position.y, view.position.z);
    const Color& sky = settings.ambientSkyColor;
    const Color& ground = settings.ambientGroundColor;
    gl.Uniform3f(_sceneUniforms.ambientSky, sky.r, sky.g, sky.b);
    gl.Uniform3f(_sceneUniforms.ambientGround, ground.r, ground.g, ground.b);
    gl.Uniform1i(_sceneUniforms.sun, _sun ? 1 : 0);
    // Without a sun these uniforms keep their earlier values; uSun at 0 tells the shader there is
    // none.
    if (_sun) {
        const Vector3 d = Normalized(_sun->transform().forward());
        const Color c = _sun->color * _sun->intensity;
        gl.Uniform3f(_sceneUniforms.sunDirection, d.x, d.y, d.z);
        gl.Uniform3f(_sceneUniforms.sunColor, c.r, c.g, c.b);
        gl.Uniform1f(_sceneUniforms.shadowStrength, Mathf::Clamp01(_sun->shadowStrength));
    }
    gl.Uniform1i(_sceneUniforms.shadows, static_cast<GLint>(shadows));
    gl.Uniform1f(_sceneUniforms.shadowTexel, 1.0f / static_cast<float>(ShadowMapSize));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl.Uniform1i(_sceneUniforms.shadowMap, 0);

    std::array<Vector4, MaxPointLights> positionRange{};
    std::array<Vector3, MaxPointLights> colour{};
    std::array<Vector4, MaxPointLights> spot{};
    // Slots beyond the picks stay zero. The arrays are uploaded whole, and uPointCount says how
    // many entries count.
    for (size_t i = 0; i < _picks.size(); ++i) {
        const LocalLightPick& pick = _picks[i];
        const Light& l = *_localSources[static_cast<size_t>(pick.index)];
        positionRange[i] = Vector4(l.transform().position(), l.range);
        // The pick's weight scales the light: intensity 2 at weight 0.5 sends the plain colour
        // times 1.
        colour[i] = Vector3(l.color) * (l.intensity * pick.weight);
        // A cosine below -1 marks a point light, which has no cone.
        spot[i] = l.type == LightType::Spot
                      ? Vector4(Normalized(l.transform().forward()), std::cos(glm::radians(SpotHalfAngle(l))))
                      : Vector4(0.0f, 0.0f, 1.0f, -2.0f);
    }
    gl.Uniform1i(_sceneUniforms.pointCount, static_cast<GLint>(_picks.size()));
    gl.Uniform4fv(_sceneUniforms.pointPositionRange, MaxPointLights, glm::value_ptr(positionRange[0]));
    gl.Uniform3fv(_sceneUniforms.pointColor, MaxPointLights, glm::value_ptr(colour[0]));
    gl.Uniform4fv(_sceneUniforms.pointSpot, MaxPointLights, glm::value_ptr(spot[0]));

    gl.Uniform1i(_sceneUniforms.fogMode, static_cast<GLint>(FogOf(settings)));
    gl.Uniform3f(_sceneUniforms.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    gl.Uniform3f(_sceneUniforms.fogParams, settings.fogStartDistance, settings.fogEndDistance,
                 settings.fogDensity);
}

void CameraPass::SortVisible(const RenderView& view, const Frustum& frustum) {
    _opaque.clear();
    _blended.clear();
    const Vector3 forward = view.rotation * Vectors::forward;
    for (const DrawItem& item : _items) {
        const Bounds b = item.mesh->bounds().Transformed(item.model);
        if (!frustum.Visible(b)) continue;
        Sorted& into = item.material->isTransparent() ? _blended : _opaque;
        // Depth is measured along the view direction to the centre of the bounds, not as a
        // straight distance: a centre 10 ahead and 3 to the side sorts at 10. The stored pointer
        // stays valid only while _items is unchanged.
        into.emplace_back(glm::dot(b.center - view.position, forward), &item);
    }
    // Near to far, so hidden fragments fail the depth test before they are shaded.
    std::sort(_opaque.begin(), _opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Far to near; at equal depth in collection order (the items' addresses rise with it), as a
    // stable sort would keep them, without the buffer a stable sort allocates.
    std::sort(_blended.begin(), _blended.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
}

// Colours and factors come from the item's own values, while the shader kind comes from its
// material.
void CameraPass::SetMaterial(const DrawItem& item) {
    const MaterialValues& v = item.values;
    gl.Uniform4f(_sceneUniforms.color, v.color.r, v.color.g, v.color.b, v.color.a);
    gl.Uniform3f(_sceneUniforms.emission, v.emission.r, v.emission.g, v.emission.b);
    gl.Uniform1f(_sceneUniforms.saturation, v.saturation);
    gl.Uniform1f(_sceneUniforms.smoothness, Mathf::Clamp01(v.smoothness));
    gl.Uniform1i(_sceneUniforms.mode, static_cast<GLint>(ModeOf(item.material->shader)));
    gl.Uniform1i(_sceneUniforms.receiveShadows, item.receiveShadows ? 1 : 0);
}

void CameraPass::DrawOne(const DrawItem& item, RenderStats& stats) {
    const Mesh::SubMesh& sm = item.mesh->submeshes[static_cast<size_t>(item.submesh)];
    _meshes.Bind(*item.mesh);
    if (sm.count == 0) return;
    // Either the item or its material can ask for both faces. Set on every draw, because the
    // shadow pass, the sky and earlier items leave culling in different states.
    if (item.twoSided || item.material->doubleSided)
        gl.Disable(GL_CULL_FACE);
    else
        gl.Enable(GL_CULL_FACE);
    SetMaterial(item);
    gl.UniformMatrix4fv(_sceneUniforms.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a scale
    // of (2, 1, 1) multiplies a normal's x by 0.5, where the model matrix would double it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    gl.UniformMatrix3fv(_sceneUniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    DrawSubMesh(sm);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(sm.count / 3);
}

void CameraPass::DrawSky(const RenderView& view, const RenderSettings& s) {
    _sky.Use();
    const Matrix4x4 inverse = glm::inverse(view.projection * view.view);
    gl.UniformMatrix4fv(_skyUniforms.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3f(_skyUniforms.sky, s.skyColor.r, s.skyColor.g, s.skyColor.b);
    gl.Uniform3f(_skyUniforms.horizon, s.horizonColor.r, s.horizonColor.g, s.horizonColor.b);
    gl.Uniform3f(_skyUniforms.ground, s.groundColor.r, s.groundColor.g, s.groundColor.b);
    gl.Enable(GL_DEPTH_TEST);
    // Cleared depth equals the far plane, so a sky drawn at that depth passes only if equality
    // counts; GL_LESS would reject it.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(_skyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.DepthMask(GL_TRUE);
}

} // namespace Platform::GLDetail
