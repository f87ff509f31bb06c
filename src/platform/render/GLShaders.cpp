/*
 * Holds the GLSL sources of the scene, shadow depth, sky and 2D programs, and the prelude that is
 * compiled in front of each. The sources have no #version line of their own and use names the
 * prelude defines, so they don't stand alone. Attribute locations and uniform names are a contract
 * with the C++ code that fills them.
 */
#include "platform/render/GLShaders.h"

namespace Platform::GLDetail {

// Builds the text on the first call and keeps it in a static, so the pointer Compile takes from it
// stays valid.
const std::string& ShaderPrelude() {
    static const std::string prelude = [] {
        auto define = [](const char* name, auto value) {
            return std::string("#define ") + name + " " + std::to_string(static_cast<int>(value)) + "\n";
        };
        // Writing the enum values out as defines keeps the shader's comparisons in step with the
        // C++ enums when these are renumbered. MAX_POINT_LIGHTS also sizes the light arrays.
        return "#version 330 core\n" + define("MODE_LIT", SurfaceMode::Lit) +
               define("MODE_UNLIT", SurfaceMode::Unlit) +
               define("MODE_SOFT_SPRITE", SurfaceMode::SoftSprite) +
               define("SHADOWS_NONE", ShadowFilter::None) + define("SHADOWS_HARD", ShadowFilter::Hard) +
               define("SHADOWS_SOFT", ShadowFilter::Soft) + define("FOG_NONE", FogShading::None) +
               define("FOG_LINEAR", FogShading::Linear) + define("FOG_EXPONENTIAL", FogShading::Exponential) +
               define("FOG_EXPONENTIAL_SQUARED", FogShading::ExponentialSquared) +
               define("MAX_POINT_LIGHTS", MaxPointLights);
    }();
    return prelude;
}

// Lighting works in world space, so position and normal are passed on there. The normal has its
// own matrix because uneven scaling would tilt it if uModel were used. vLight is the same point in
// the light's clip space, divided by w later in Shadow.
const char* const SceneVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUV = aUV;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Order matters: saturation changes the surface colour before lighting, emission is added after it
// so that shade can't dim it, and fog covers the result. Saturation -2 gives grey, 0 no change.
// Points outside the shadow map count as lit. Point lights fade with the square: range 10 at
// distance 5 gives 0.5 * 0.5 = 0.25. A spot w of -1 or less means no cone. Linear fog from 10 to
// 50 keeps 0.75 of the colour at distance 20. uSunDirection must have unit length, and uPointCount
// must not exceed MAX_POINT_LIGHTS.
const char* const SceneFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vLight;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSaturation;
uniform float uSmoothness;
uniform int uMode;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uSun;
uniform vec3 uSunDirection; // where the light travels
uniform vec3 uSunColor;
uniform int uShadows;
uniform int uReceiveShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPositionRange[MAX_POINT_LIGHTS];
uniform vec3 uPointColor[MAX_POINT_LIGHTS];
uniform vec4 uPointSpot[MAX_POINT_LIGHTS]; // spot lights: the cone's axis and the cosine of its half angle
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;    // start, end, density

float Shadow(vec3 n, vec3 l) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - max(dot(n, l), 0.0));
    float z = p.z - bias;
    if (uShadows == SHADOWS_HARD) return texture(uShadowMap, vec3(p.xy, z));
    // Four filtered lookups on a rotated grid: each compares a 2 x 2 texel block already, so
    // the edge is softened over about three texels for the cost of four taps.
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * uShadowTexel, z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * uShadowTexel, z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * uShadowTexel, z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * uShadowTexel, z));
    return sum * 0.25;
}

void main() {
    vec4 base = uColor * vColor;
    if (uMode == MODE_SOFT_SPRITE) {
        float d = length(vUV - vec2(0.5)) * 2.0;
        base.a *= clamp(1.0 - d * d, 0.0, 1.0);
        if (base.a <= 0.002) discard;
    }
    vec3 rgb = base.rgb;
    float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(vec3(grey), rgb, clamp(1.0 + uSaturation * 0.5, 0.0, 2.0));
    if (uMode == MODE_LIT) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPosition - vWorld);
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 specular = vec3(0.0);
        float shininess = mix(8.0, 256.0, uSmoothness);
        if (uSun == 1) {
            vec3 l = -uSunDirection;
            float ndl = max(dot(n, l), 0.0);
            float lit = 1.0;
            if (uShadows != SHADOWS_NONE && uReceiveShadows == 1 && ndl > 0.0)
                lit = mix(1.0, Shadow(n, l), uShadowStrength);
            light += uSunColor * ndl * lit;
            if (ndl > 0.0)
                specular += uSunColor * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * uSmoothness * lit;
        }
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPositionRange[i].xyz - vWorld;
            float dist = length(d);
            float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
            vec3 l = d / max(dist, 1e-4);
            vec4 spot = uPointSpot[i];
            if (spot.w > -1.0) {
                // Soft over the outer tenth of the cone's angle.
                float c = dot(-l, spot.xyz);
                fade *= smoothstep(spot.w, mix(spot.w, 1.0, 0.1), c);
            }
            light += uPointColor[i] * max(dot(n, l), 0.0) * fade * fade;
        }
        rgb = rgb * light + specular;
    }
    rgb += uEmission;
    if (uFogMode != FOG_NONE) {
        float dist = length(vWorld - uCameraPosition);
        float f = 1.0;
        if (uFogMode == FOG_LINEAR) f = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == FOG_EXPONENTIAL) f = exp(-uFogParams.z * dist);
        else f = exp(-pow(uFogParams.z * dist, 2.0));
        rgb = mix(uFogColor, rgb, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Reads only location 0, so the vertex arrays of MeshCache work here unchanged. It uses the light
// matrix that SceneVertex uses for vLight; both programs need the same value or shadows shift.
const char* const DepthVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without any shader output.
const char* const DepthFragment = R"(void main() {}
)";

// Draws one triangle from gl_VertexID, without vertex attributes: corners (-1, -1), (3, -1) and
// (-1, 3) cover the whole view. Setting z equal to w puts it on the far plane, at depth 1.
const char* const SkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// Locations 0, 1 and 2 follow the attribute setup in Pass2D::Init, where the texture coordinate
// comes before the colour, unlike in the mesh layout.
const char* const Vertex2D = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The vertex colour tints the texture and scales its alpha: 0.5 times 0.5 leaves 0.25. The colour
// is not multiplied by alpha here, since the blend state of Pass2D does that. Nearly invisible
// pixels are dropped before blending.
const char* const Fragment2D = R"(in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUV) * vColor;
    if (fragColor.a <= 0.001) discard;
}
)";

} // namespace Platform::GLDetail
