#pragma once
// Material property names as integer identifiers ("_Color", "_EmissionColor", "_Saturation").
#include <string>
#include <string_view>

namespace Platform {

class Shader {
public:
    // The same name always gives the same identifier within a run; safe from any thread.
    static int PropertyToID(std::string_view name);
    // Empty for an identifier never handed out.
    static std::string PropertyName(int id);
};

// The properties every material has.
namespace ShaderProperty {
// Base colour (RGBA); alpha counts only for transparent shaders.
int Color();
int EmissionColor();
// 0 keeps the colours, -1 halves their saturation, -2 and below is grey, positive values
// strengthen them.
int Saturation();
} // namespace ShaderProperty

} // namespace Platform
