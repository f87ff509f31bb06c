#pragma once
// The 32 named layers and masks over them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

class Layers {
public:
    static constexpr int Count = 32;
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
};

struct LayerMask {
    uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    // Unknown names are ignored.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

} // namespace Platform
