/*
 * Keeps one process-wide table of layer names and converts between names, indices and mask bits by
 * linear search.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace Platform {
namespace {
std::array<std::string, Layers::Count>& names() {
    static std::array<std::string, Layers::Count> n = {"Default", "TransparentFX", "Ignore Raycast",
                                                       "",        "Water",         "UI"};
    return n;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Slots past the listed names start out empty, so an empty name would otherwise match the
    // first of them.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < Count; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? names()[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) names()[layer] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> list) {
    LayerMask m;
    for (auto name : list) {
        int l = Layers::NameToLayer(name);
        // "Water" is index 4 and "UI" index 5, so asking for both gives 0x10 | 0x20 = 0x30.
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

} // namespace Platform
