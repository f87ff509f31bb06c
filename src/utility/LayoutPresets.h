/*
 * Defines two enumerations of rectangle presets and the name tables that let the helpers in
 * EnumExtensions.h, and content files, find their members by text. The enumerators and tables are
 * separate lists, so adding or renaming a member means changing both.
 */
#pragma once
// Names for the common anchor and pivot settings of layout rectangles.
#include "platform/content/ContentType.h"

#include <cstdint>

namespace Norvane::Systems::Utility {

// Values 0 to 8 run row by row, as row * 3 + column: MiddleRight is 1 * 3 + 2 = 5. From 9 on the
// values are stretch settings outside that grid.
enum class AnchorPresets : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottonCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16,
};

// The same numbering as the first nine AnchorPresets, so equal numbers mean the same grid position
// in both; there are no stretch values here.
enum class PivotPresets : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The quoted text is what EnumFromName compares, exactly and with case, so it must stay equal to
// the names that content uses. A member left out here would still compile, but IsDefined would
// return false for it and EnumToInt would give nothing.
BOWMAN_ENUM(AnchorPresets, {{"TopLeft", AnchorPresets::TopLeft},
                            {"TopCenter", AnchorPresets::TopCenter},
                            {"TopRight", AnchorPresets::TopRight},
                            {"MiddleLeft", AnchorPresets::MiddleLeft},
                            {"MiddleCenter", AnchorPresets::MiddleCenter},
                            {"MiddleRight", AnchorPresets::MiddleRight},
                            {"BottomLeft", AnchorPresets::BottomLeft},
                            {"BottonCenter", AnchorPresets::BottonCenter},
                            {"BottomRight", AnchorPresets::BottomRight},
                            {"BottomStretch", AnchorPresets::BottomStretch},
                            {"VertStretchLeft", AnchorPresets::VertStretchLeft},
                            {"VertStretchRight", AnchorPresets::VertStretchRight},
                            {"VertStretchCenter", AnchorPresets::VertStretchCenter},
                            {"HorStretchTop", AnchorPresets::HorStretchTop},
                            {"HorStretchMiddle", AnchorPresets::HorStretchMiddle},
                            {"HorStretchBottom", AnchorPresets::HorStretchBottom},
                            {"StretchAll", AnchorPresets::StretchAll}});
BOWMAN_ENUM(PivotPresets, {{"TopLeft", PivotPresets::TopLeft},
                           {"TopCenter", PivotPresets::TopCenter},
                           {"TopRight", PivotPresets::TopRight},
                           {"MiddleLeft", PivotPresets::MiddleLeft},
                           {"MiddleCenter", PivotPresets::MiddleCenter},
                           {"MiddleRight", PivotPresets::MiddleRight},
                           {"BottomLeft", PivotPresets::BottomLeft},
                           {"BottomCenter", PivotPresets::BottomCenter},
                           {"BottomRight", PivotPresets::BottomRight}});

} // namespace Norvane::Systems::Utility
