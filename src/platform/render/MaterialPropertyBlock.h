#pragma once
// Per-renderer overrides of material properties, so one material serves many renderers that
// differ in a colour or a value (an enemy's grey-out, a key's glow). A renderer keeps a copy
// of the block it is given; a block may be shared and applied to many renderers.
#include "platform/math/Math.h"

#include <string_view>
#include <vector>

namespace Platform {

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value);
    // 0 (or black) when the block does not hold the property.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    bool HasFloat(int id) const;
    bool HasColor(int id) const;
    void Clear() { _values.clear(); }
    bool isEmpty() const { return _values.empty(); }

    struct Value {
        int id;
        bool isColor;
        Color value;
    };
    const std::vector<Value>& values() const { return _values; }

private:
    Value* Find(int id, bool isColor);
    const Value* Find(int id, bool isColor) const;
    std::vector<Value> _values;
};

} // namespace Platform
