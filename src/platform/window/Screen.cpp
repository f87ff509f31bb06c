/*
 * Holds the screen's size, dpi and ray lookup as globals of the process, readable before any
 * window exists.
 */
#include "platform/window/Screen.h"

#include <algorithm>

namespace Platform {
namespace {
int screenWidth = Screen::DefaultWidth;
int screenHeight = Screen::DefaultHeight;
float screenDpi = 96.0f;
Screen::RaySource raySource = nullptr;
} // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
float Screen::dpi() {
    return screenDpi;
}
void Screen::SetSize(int w, int h) {
    // At least 1 pixel each way, so a zero size from a window never reaches code that divides by
    // it.
    screenWidth = std::max(w, 1);
    screenHeight = std::max(h, 1);
}
void Screen::SetDpi(float d) {
    screenDpi = d > 0.0f ? d : 96.0f;
}
std::optional<Ray> Screen::PointToRay(const Vector2& screen) {
    return raySource ? raySource(screen) : std::nullopt;
}
void Screen::SetRaySource(RaySource source) {
    raySource = source;
}

} // namespace Platform
