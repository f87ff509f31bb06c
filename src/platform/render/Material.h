#pragma once
// How a surface looks: a shader kind and its properties. Content:
//   {"type": "Material", "name": "Crate", "color": "#9C6B3A", "emissionColor": [0, 0, 0],
//    "shader": "Lit", "smoothness": 0.2}
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class MaterialPropertyBlock;

enum class ShaderKind {
    Lit,         // lights, shadows and fog
    Unlit,       // the colour as it stands (fog still applies)
    Transparent, // lit, blended by the colour's alpha
    Additive,    // unlit, added to what is behind
    Particle,    // unlit, blended, round soft sprites and lines
};
BOWMAN_ENUM(ShaderKind, {{"Lit", ShaderKind::Lit},
                         {"Unlit", ShaderKind::Unlit},
                         {"Transparent", ShaderKind::Transparent},
                         {"Additive", ShaderKind::Additive},
                         {"Particle", ShaderKind::Particle}});

// The values a draw uses, after a property block's overrides.
struct MaterialValues {
    Color color{1.0f};
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float saturation = 0.0f;
    float smoothness = 0.2f;
};

// Overrides the values the block holds ("_Color", "_EmissionColor", "_Saturation").
void ApplyPropertyBlock(MaterialValues& values, const MaterialPropertyBlock& block);

class Material : public Asset {
    BOWMAN_CONTENT(Material);

public:
    explicit Material(std::string name = {});
    // A copy is a new material with the same properties.
    Material(const Material& other) = default;

    Color color{1.0f};
    Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    float saturation = 0.0f;
    // 0 = matte, 1 = a tight bright highlight.
    float smoothness = 0.2f;
    ShaderKind shader = ShaderKind::Lit;
    // Both faces drawn (planes seen from behind, leaves).
    bool doubleSided = false;

    // By identifier (Shader::PropertyToID) or name; "_Color", "_EmissionColor" and
    // "_Saturation" are the fields above, other names are kept for whoever reads them.
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    bool HasProperty(int id) const;

    bool isTransparent() const {
        return shader == ShaderKind::Transparent || shader == ShaderKind::Additive ||
               shader == ShaderKind::Particle;
    }
    MaterialValues Resolve(const MaterialPropertyBlock* block) const;

private:
    struct Extra {
        int id;
        bool isColor;
        Color value;
    };
    std::vector<Extra> _extra;
};

} // namespace Platform
