/*
 * Holds a short list of property overrides, each identified by id and kind together. Setters
 * replace a matching entry or append one, so no pair occurs twice; getters fall back to zero.
 * Calls by name turn the name into an id and forward.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/render/Shader.h"

namespace Platform {

// The pointer refers into the vector, so it must not be kept across a setter that may append, or
// across Clear.
MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(int id, bool isColor) {
    for (Value& v : _values)
        if (v.id == id && v.isColor == isColor) return &v;
    return nullptr;
}
const MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(int id, bool isColor) const {
    for (const Value& v : _values)
        if (v.id == id && v.isColor == isColor) return &v;
    return nullptr;
}

void MaterialPropertyBlock::SetFloat(int id, float value) {
    // Only the x channel carries a float; the other three stay 0 from when the entry was added.
    if (Value* v = Find(id, false))
        v->value.x = value;
    else
        _values.push_back({id, false, Color(value, 0.0f, 0.0f, 0.0f)});
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetColor(int id, const Color& value) {
    if (Value* v = Find(id, true))
        v->value = value;
    else
        _values.push_back({id, true, value});
}
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}
float MaterialPropertyBlock::GetFloat(int id) const {
    const Value* v = Find(id, false);
    return v ? v->value.x : 0.0f;
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}
Color MaterialPropertyBlock::GetColor(int id) const {
    const Value* v = Find(id, true);
    // The fallback has zero alpha too. Use HasColor to tell a missing entry from a stored zero
    // colour.
    return v ? v->value : Color(0.0f, 0.0f, 0.0f, 0.0f);
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}
bool MaterialPropertyBlock::HasFloat(int id) const {
    return Find(id, false) != nullptr;
}
bool MaterialPropertyBlock::HasColor(int id) const {
    return Find(id, true) != nullptr;
}

} // namespace Platform
