#pragma once
// The size of the screen the game draws to, in pixels (the window's drawable area; the
// default portrait size without a window).
#include "platform/math/Math.h"

#include <optional>

namespace Platform {

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int width();
    static int height();
    // Dots per inch as the display reports it; 96 when unknown.
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);

    // The main camera's ray through a screen point; none without a main camera. The renderer
    // installs the lookup, since the window sits below it.
    using RaySource = std::optional<Ray> (*)(const Vector2& screen);
    static std::optional<Ray> PointToRay(const Vector2& screen);
    static void SetRaySource(RaySource source);
};

} // namespace Platform
