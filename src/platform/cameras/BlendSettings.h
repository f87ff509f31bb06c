#pragma once
// How the brain goes from one camera to the next. Content:
//   {"type": "BlendSettings", "name": "Level3Blends", "defaultBlend": {"style": "EaseInOut", "time": 1.5},
//    "customBlends": [{"from": "VaultPin", "to": "VaultClear", "style": "Cut"},
//                     {"from": "*", "to": "AlarmView", "style": "Linear", "time": 0.5}]}
// Cameras are named by their objects; the follow camera by the brain's object; "*" is any camera.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/tween/Ease.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class CameraBlendStyle { Cut, EaseInOut, Linear };
BOWMAN_ENUM(CameraBlendStyle, {{"Cut", CameraBlendStyle::Cut},
                               {"EaseInOut", CameraBlendStyle::EaseInOut},
                               {"Linear", CameraBlendStyle::Linear}});

// Frame times summed in floats fall a hair short of round numbers; this close counts as done.
inline constexpr float CameraTimeEpsilon = 1e-4f;

struct CameraBlend {
    BOWMAN_CONTENT(CameraBlend);
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    // Seconds; a cut takes none.
    float time = 2.0f;

    bool isCut() const { return style == CameraBlendStyle::Cut || time <= 0.0f; }
    // The share of the way from the old camera to the new after `elapsed` seconds, 0..1.
    float Weight(float elapsed) const;
};

struct CustomCameraBlend {
    BOWMAN_CONTENT(CustomCameraBlend);
    std::string from;
    std::string to;
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;
};

class BlendSettings : public Asset {
    BOWMAN_CONTENT(BlendSettings);

public:
    static constexpr std::string_view AnyCamera = "*";

    using Asset::Asset;
    CameraBlend defaultBlend;
    std::vector<CustomCameraBlend> customBlends;

    // The blend for a change from `from` to `to`: that exact pair first, then `from` to any
    // camera, then any camera to `to`, else the default blend.
    CameraBlend Find(std::string_view from, std::string_view to) const;
};

} // namespace Platform
