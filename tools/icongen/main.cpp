// The game's icon, drawn from shapes so that any size is sharp: a target of red and white rings
// on a dusk-blue tile, struck by an arrow coming in from the lower left.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Coverage of a shape from its signed distance in pixels (negative inside), one pixel soft.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

void Over(Rgba& dst, const Rgba& src, float coverage) {
    const float a = src.a * coverage;
    dst.r = src.r * a + dst.r * (1.0f - a);
    dst.g = src.g * a + dst.g * (1.0f - a);
    dst.b = src.b * a + dst.b * (1.0f - a);
    dst.a = a + dst.a * (1.0f - a);
}

float RoundedBox(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - half + radius;
    const float qy = std::abs(y) - half + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the segment from (ax, ay) to (bx, by), less half its width.
float Segment(float x, float y, float ax, float ay, float bx, float by, float width) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - width * 0.5f;
}

// The arrow's head: a triangle with its tip at (tx, ty) pointing along (ux, uy).
float Head(float x, float y, float tx, float ty, float ux, float uy, float length, float halfWidth) {
    const float along = (tx - x) * ux + (ty - y) * uy; // 0 at the tip, `length` at the base
    const float across = std::abs((x - tx) * -uy + (y - ty) * ux);
    const float edge = across - halfWidth * (along / length);
    return std::max({edge, -along, along - length});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen SIZE FILE.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icongen: SIZE must be from 16 to 1024, not %s\n", argv[1]);
        return 2;
    }
    const float s = static_cast<float>(size);
    const Rgba tileTop{0.16f, 0.27f, 0.45f, 1.0f}, tileBottom{0.06f, 0.09f, 0.17f, 1.0f};
    const Rgba red{0.85f, 0.16f, 0.13f, 1.0f}, white{0.96f, 0.95f, 0.9f, 1.0f};
    const Rgba gold{1.0f, 0.83f, 0.36f, 1.0f}, shaft{0.55f, 0.36f, 0.2f, 1.0f},
        steel{0.82f, 0.85f, 0.9f, 1.0f};
    const float cx = 0.56f * s, cy = 0.44f * s; // the target's centre (y down)
    const float ux = 0.7071f, uy = -0.7071f;    // the arrow flies up and to the right
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
            Rgba c{0, 0, 0, 0};
            const float t = y / s;
            const Rgba tile{tileTop.r + (tileBottom.r - tileTop.r) * t,
                            tileTop.g + (tileBottom.g - tileTop.g) * t,
                            tileTop.b + (tileBottom.b - tileTop.b) * t, 1.0f};
            Over(c, tile, Coverage(RoundedBox(x - s / 2, y - s / 2, s * 0.47f, s * 0.16f)));
            const float r = std::hypot(x - cx, y - cy);
            const float rings[] = {0.34f, 0.27f, 0.2f, 0.13f, 0.06f};
            for (int i = 0; i < 5; ++i)
                Over(c, i == 4 ? gold : (i % 2 == 0 ? red : white), Coverage(r - rings[i] * s));
            // Shaft from the lower left to just past the centre, with fletching at its tail.
            const float tipX = cx + ux * 0.02f * s, tipY = cy + uy * 0.02f * s;
            const float tailX = 0.14f * s, tailY = 0.86f * s;
            Over(c, shaft, Coverage(Segment(x, y, tailX, tailY, tipX, tipY, 0.035f * s)));
            Over(c, steel,
                 Coverage(
                     Head(x, y, tipX + ux * 0.05f * s, tipY + uy * 0.05f * s, ux, uy, 0.1f * s, 0.05f * s)));
            for (float k : {0.0f, 0.06f}) {
                const float fx = tailX + ux * k * s, fy = tailY + uy * k * s;
                Over(c, gold, Coverage(Segment(x, y, fx, fy, fx + 0.07f * s, fy + 0.0f, 0.03f * s)));
                Over(c, gold, Coverage(Segment(x, y, fx, fy, fx, fy - 0.07f * s, 0.03f * s)));
            }
            unsigned char* out =
                &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
            // Straight alpha for PNG.
            const float a = std::max(c.a, 1e-6f);
            out[0] =
                static_cast<unsigned char>(std::lround(std::clamp(c.r / a, 0.0f, 1.0f) * 255.0f * (c.a > 0)));
            out[1] =
                static_cast<unsigned char>(std::lround(std::clamp(c.g / a, 0.0f, 1.0f) * 255.0f * (c.a > 0)));
            out[2] =
                static_cast<unsigned char>(std::lround(std::clamp(c.b / a, 0.0f, 1.0f) * 255.0f * (c.a > 0)));
            out[3] = static_cast<unsigned char>(std::lround(c.a * 255.0f));
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
