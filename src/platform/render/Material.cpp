/*
 * Stores a surface's properties and turns them into the values a draw uses. The name overloads
 * convert to an id and forward to the id versions, which send the known ids to public fields and
 * the rest to a small list searched in order. Resolve copies the fields and lets a property block
 * override them, leaving the material itself unchanged.
 */
#include "platform/render/Material.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"

namespace Platform {

void Material::DescribeContent(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color);
    t.Field("emissionColor", &Material::emissionColor);
    t.Field("saturation", &Material::saturation);
    t.Field("smoothness", &Material::smoothness);
    t.Field("shader", &Material::shader);
    t.Field("doubleSided", &Material::doubleSided);
}

Material::Material(std::string name) : Asset(std::move(name)) {}

void Material::SetColor(int id, const Color& value) {
    if (id == ShaderProperty::Color()) {
        color = value;
    } else if (id == ShaderProperty::EmissionColor()) {
        emissionColor = value;
    } else {
        // An entry matches on both id and kind, so one id can hold a colour and a float side by
        // side without either overwriting the other.
        for (Extra& e : _extra)
            if (e.id == id && e.isColor) {
                e.value = value;
                return;
            }
        _extra.push_back({id, true, value});
    }
}
void Material::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}
Color Material::GetColor(int id) const {
    if (id == ShaderProperty::Color()) return color;
    if (id == ShaderProperty::EmissionColor()) return emissionColor;
    for (const Extra& e : _extra)
        if (e.id == id && e.isColor) return e.value;
    // An unknown colour reads as black with zero alpha, the same as one stored that way;
    // HasProperty tells them apart.
    return Color(0.0f);
}
Color Material::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}
void Material::SetFloat(int id, float value) {
    // Saturation is the one float tied to a field here; any other id goes to the list, with its
    // value in the x channel.
    if (id == ShaderProperty::Saturation()) {
        saturation = value;
        return;
    }
    for (Extra& e : _extra)
        if (e.id == id && !e.isColor) {
            e.value.x = value;
            return;
        }
    _extra.push_back({id, false, Color(value, 0.0f, 0.0f, 0.0f)});
}
void Material::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
float Material::GetFloat(int id) const {
    if (id == ShaderProperty::Saturation()) return saturation;
    for (const Extra& e : _extra)
        if (e.id == id && !e.isColor) return e.value.x;
    return 0.0f;
}
float Material::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}
// Ignores the kind: an id stored only as a float also counts as present, though GetColor would
// still return zero for it.
bool Material::HasProperty(int id) const {
    if (id == ShaderProperty::Color() || id == ShaderProperty::EmissionColor() ||
        id == ShaderProperty::Saturation())
        return true;
    for (const Extra& e : _extra)
        if (e.id == id) return true;
    return false;
}

// An override applies only if its kind fits the property: a float stored under the colour's id is
// skipped. Ids other than these three have no effect on the values.
void ApplyPropertyBlock(MaterialValues& v, const MaterialPropertyBlock& block) {
    for (const auto& p : block.values()) {
        if (p.isColor && p.id == ShaderProperty::Color())
            v.color = p.value;
        else if (p.isColor && p.id == ShaderProperty::EmissionColor())
            v.emission = p.value;
        else if (!p.isColor && p.id == ShaderProperty::Saturation())
            v.saturation = p.value.x;
    }
}

MaterialValues Material::Resolve(const MaterialPropertyBlock* block) const {
    MaterialValues v;
    v.color = color;
    v.emission = emissionColor;
    v.saturation = saturation;
    v.smoothness = smoothness;
    // Must follow the copies above, which would otherwise overwrite the block's values. Smoothness
    // comes from the material in either case.
    if (block) ApplyPropertyBlock(v, *block);
    return v;
}

} // namespace Platform
