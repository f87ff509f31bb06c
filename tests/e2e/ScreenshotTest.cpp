// The sandbox drawn offscreen into a PNG: sky, ground, road, walls, a figure and the UI at the
// pixels where the scene's own camera puts them.
#include "E2eSupport.h"
#include "Script.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace E2e;
using namespace Platform;

namespace {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Bottom-left origin, like screen points.
    Rgb At(const Vector2& p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, h - 1);
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

TEST(Screenshot, SandboxShowsSkyGroundObjectsAndUIWhereTheCameraSeesThem) {
    if (const std::string why = WhyNothingDraws(); !why.empty()) GTEST_SKIP() << why;
    const fs::path png = FreshDir("png") / "shot.png";
    const Result r = Bowman("shot", "--headless --scene sandbox --screenshot '" + png.string() + "' --at 0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(png)) << r.output;
    ASSERT_EQ(r.OfKind("screenshot").size(), 1u);
    EXPECT_EQ(r.OfKind("screenshot")[0]["frame"], 1) << "the first frame, before anything moved";

    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &pic.w, &pic.h, &channels, 3);
    ASSERT_TRUE(data);
    pic.px.assign(data, data + static_cast<size_t>(pic.w * pic.h * 3));
    stbi_image_free(data);
    fs::remove(png);
    ASSERT_EQ(pic.w, Screen::DefaultWidth);
    ASSERT_EQ(pic.h, Screen::DefaultHeight);

    // The same scene in this process, for its camera and its layout.
    Engine engine;
    Screen::SetSize(pic.w, pic.h);
    UIModule::Get().SetScreenSize({static_cast<float>(pic.w), static_cast<float>(pic.h)});
    auto& db = engine.AddModule<Content::AssetDatabase>();
    ASSERT_TRUE(db.Load(fs::path(BOWMAN_SOURCE_DIR) / "content"));
    ASSERT_TRUE(db.LoadScene("scenes/sandbox.json", engine.scene()));
    const Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    auto at = [&](const Vector3& world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0.0f);
        return pic.At(Vector2(s));
    };

    const Rgb sky = pic.At({270, 940});
    EXPECT_TRUE(sky.b > 170 && sky.b > sky.r + 60) << "sky " << sky;
    const Rgb grass = at({-4.0f, 0.0f, -3.0f});
    EXPECT_TRUE(grass.g > grass.r + 30 && grass.g > grass.b + 30) << "grass " << grass;
    const Rgb road = at({0.3f, 0.01f, 0.0f});
    EXPECT_TRUE(std::abs(road.r - road.g) < 25 && std::abs(road.g - road.b) < 30 && road.r > 90)
        << "road " << road;
    const Rgb wall = at({1.5f, 1.0f, 11.79f});
    EXPECT_TRUE(std::abs(wall.r - wall.b) < 40 && wall.r > 110) << "back wall " << wall;
    const Rgb shirt = at({-2.6f, 1.34f, 4.0f}); // the standing figure's chest
    EXPECT_TRUE(shirt.r > shirt.g + 60 && shirt.r > shirt.b + 60) << "red shirt " << shirt;

    const SceneObject* button = engine.scene().Find("Canvas/Panel/Button");
    ASSERT_TRUE(button);
    const auto centre = ScreenPositionOf(*button);
    ASSERT_TRUE(centre);
    const Rgb orange = pic.At(*centre + Vector2(80, 0)); // beside the label
    EXPECT_TRUE(orange.r > 220 && orange.g > 130 && orange.g < 200 && orange.b < 80) << "button " << orange;
    const SceneObject* board = engine.scene().Find("Sign/Board");
    ASSERT_TRUE(board);
    // Near the board's left edge, clear of the text.
    const auto corners = board->GetComponent<RectTransform>()->GetWorldCorners();
    const Vector3 left = (corners[0] + corners[1]) * 0.5f, right = (corners[2] + corners[3]) * 0.5f;
    const Rgb sign = at(glm::mix(left, right, 0.1f));
    EXPECT_TRUE(sign.r + sign.g + sign.b < 220 && sign.b >= sign.r) << "world-space board " << sign;
}

} // namespace

namespace {

// Without --headless the game draws every frame, in a window or, with no display, offscreen;
// F12 saves the frame into the data directory.
TEST(Screenshot, F12SavesTheDrawnFrameIntoTheDataDirectory) {
    if (const std::string why = WhyNothingDraws(); !why.empty()) GTEST_SKIP() << why;
    const fs::path dir = FreshDir("f12");
    const fs::path script = WriteFile(dir / "keys.jsonl", "{\"frame\": 10, \"key\": \"F12\"}\n");
    // Offscreen even where there is a display, so no window pops up during the tests.
    const Result r =
        Bowman("f12", "--fast --frames 20 --script '" + script.string() + "'", "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Renderer: "), std::string::npos);
    EXPECT_EQ(r.output.find("Renderer: none"), std::string::npos) << r.output;
    const auto shots = r.OfKind("screenshot");
    ASSERT_EQ(shots.size(), 1u) << r.output;
    const fs::path file = shots[0]["file"].get<std::string>();
    EXPECT_EQ(file.parent_path(), r.dir / "data");
    EXPECT_EQ(file.extension(), ".png");
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &channels));
    EXPECT_EQ(w, Screen::DefaultWidth);
    EXPECT_EQ(h, Screen::DefaultHeight);
}

} // namespace
