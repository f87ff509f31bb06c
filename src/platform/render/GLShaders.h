#pragma once
// The renderer's GLSL sources. The modes the scene shader switches on are C++ constants that
// reach GLSL as #defines of a shared prelude, so the two sides cannot drift apart.
#include <string>

namespace Platform::GLDetail {

// How the scene shader colours a surface (uMode).
enum class SurfaceMode : int { Lit = 0, Unlit = 1, SoftSprite = 2 };
// How the sun's shadow map is sampled (uShadows).
enum class ShadowFilter : int { None = 0, Hard = 1, Soft = 2 };
// How distance fades into the fog colour (uFogMode).
enum class FogShading : int { None = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The most point and spot lights one draw can take into account (the shader's arrays).
constexpr int MaxPointLights = 16;

// "#version 330 core" and the #defines of the constants above; compiled ahead of each source.
const std::string& ShaderPrelude();

extern const char* const SceneVertex;
extern const char* const SceneFragment;
// The shadow map's depth-only pass.
extern const char* const DepthVertex;
extern const char* const DepthFragment;
// One full-screen triangle at the far plane, coloured by the view direction.
extern const char* const SkyVertex;
extern const char* const SkyFragment;
// Textured, vertex-coloured triangles of the 2D layers.
extern const char* const Vertex2D;
extern const char* const Fragment2D;

} // namespace Platform::GLDetail
