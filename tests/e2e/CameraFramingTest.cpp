// The first level through the follow camera, drawn offscreen: at the start, mid-walk and at the
// first encounter the player stands inside the middle third of the frame.
#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace E2e;

namespace {

TEST(CameraFraming, ThePlayerStaysInTheMiddleThirdOfTheFirstLevel) {
    if (const std::string why = WhyNothingDraws(); !why.empty()) GTEST_SKIP() << why;
    struct Shot {
        const char* name;
        double at;
    } shots[] = {{"start", 0.5}, {"mid-walk", 3.5}, {"encounter", 5.0}};
    for (const Shot& shot : shots) {
        const fs::path dir = FreshDir(std::string("framing-") + shot.name);
        // Tap to play, then ask where the player shows (a hover, which touches nothing).
        const fs::path script =
            WriteFile(dir / "script.jsonl", "{\"at\": 0.2, \"tap\": [270, 480]}\n"
                                            "{\"at\": " +
                                                std::to_string(shot.at) +
                                                ", \"move\": \"Level parent/Level01/Player/Model/Body\"}\n");
        const fs::path png = dir / "shot.png";
        const Result r = BowmanIn(dir, "--headless --fast --script '" + script.string() + "' --screenshot '" +
                                           png.string() + "' --at " + std::to_string(shot.at));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto hover = r.OfKind("script");
        ASSERT_EQ(hover.size(), 2u) << shot.name << "\n" << r.output;
        ASSERT_TRUE(hover[1].contains("x")) << shot.name << "\n" << r.output;
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
        ASSERT_TRUE(data) << shot.name;
        const float x = hover[1]["x"], y = hover[1]["y"];
        // Bottom-left origin, as screen points are.
        const size_t at = (static_cast<size_t>(h - 1 - static_cast<int>(y)) * static_cast<size_t>(w) +
                           static_cast<size_t>(x)) *
                          3;
        const int red = data[at], green = data[at + 1], blue = data[at + 2];
        stbi_image_free(data);
        // The bowman's middle (dark trousers, blue shirt) is drawn there, not the road or the grass.
        EXPECT_TRUE(red + green + blue < 240 || blue > red + 40)
            << shot.name << ": (" << red << ", " << green << ", " << blue << ") at the player";
        EXPECT_TRUE(x > w / 3.0f && x < 2.0f * w / 3.0f) << shot.name << ": x " << x << " of " << w;
        EXPECT_TRUE(y > h / 3.0f && y < 2.0f * h / 3.0f) << shot.name << ": y " << y << " of " << h;
    }
}

} // namespace
