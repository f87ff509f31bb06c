#pragma once
// The size of the screen the game draws to, in pixels (the window's drawable area; the
// default portrait size without a window).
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
};

} // namespace Platform
