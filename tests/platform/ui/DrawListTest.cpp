// What the UI hands the renderer each frame: every canvas's graphics as flat 2D draws.
#include "UITestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace UITest;

namespace {

// Two screen canvases and one world canvas are built, then a single FillDrawList2D call must sort
// their graphics into list.screen and list.world. A draw holds a kind and an index into the array
// of that kind, so the checks settle the kind before they follow the index.
TEST(DrawListTest, CanvasesFillTheirLayerInDrawingOrderWithSpritesTextAndGroupAlpha) {
    Engine engine;
    Scene& s = engine.scene();
    // Made first but sorted above the other: its cover is drawn last.
    Canvas& top = ScreenCanvas(s, "Top", 5);
    Stretch(s, "Cover", &top.transform()).sceneObject().AddComponent<Image>().SetColor({0, 0, 1, 1});
    Canvas& bottom = ScreenCanvas(s, "Bottom", 0);
    RectTransform& icon = Element(s, "Icon", &bottom.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    Sprite arrow("Arrow");
    arrow.SetFile({"arrow.png", "/content/arrow.png"});
    arrow.SetUvRect({0.5f, 0.0f, 0.5f, 1.0f});
    icon.sceneObject().AddComponent<Image>().SetSprite(&arrow);
    // The group sits on the icon itself, so its 0.5 reaches both the icon's image and the label
    // below it.
    icon.sceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Text& label = Stretch(s, "Label", &icon.transform()).sceneObject().AddComponent<Text>();
    label.SetText("Go");
    label.SetColor({1, 1, 0, 1});
    SceneObject& pad = s.CreateHeld("Pad");
    pad.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    // The mode is set while the object is still held, so the canvas is a world canvas by the time
    // Release lets it go.
    pad.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    s.Release(pad);
    Stretch(s, "Panel", &pad.transform()).sceneObject().AddComponent<Image>();

    DrawList2D list;
    UIModule::Get().FillDrawList2D(list);
    ASSERT_EQ(list.world.draws().size(), 1u) << "the world canvas's panel";
    // The pad is 200 wide and centred on the origin at scale 1, so the panel's right edge lies at
    // 100 world units.
    EXPECT_NEAR(list.world.quads()[0].corners[2].x, 100.0f, 1e-3f);

    // Without a native font handle the label gives no draw and the count falls from 3 to 2. The
    // checks below use front() and back() for the two quads so that they hold in both cases.
    const bool textDrawn = Fonts::Default().NativeHandle(16, FontStyle::Normal) != nullptr;
    const auto& draws = list.screen.draws();
    ASSERT_EQ(draws.size(), textDrawn ? 3u : 2u);
    ASSERT_EQ(draws.front().kind, Layer2D::Kind::Quad);
    const Quad2D& iconQuad = list.screen.quads()[draws.front().index];
    EXPECT_EQ(iconQuad.image, "/content/arrow.png");
    EXPECT_EQ(iconQuad.imageName, "Arrow");
    EXPECT_EQ(iconQuad.uvRect, Vector4(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_NEAR(iconQuad.color.a, 0.5f, 1e-6f);
    // 1080 / 2 - 100 / 2 = 490.
    EXPECT_NEAR(iconQuad.corners[0].x, 490.0f, 1e-3f) << "screen pixels of a 1080-wide screen";
    if (textDrawn) {
        ASSERT_EQ(draws[1].kind, Layer2D::Kind::Text);
        const TextRun2D& run = list.screen.texts()[draws[1].index];
        EXPECT_EQ(run.text, "Go");
        EXPECT_NEAR(run.color.a, 0.5f, 1e-6f) << "the run's colour takes the group's alpha";
        EXPECT_GT(run.pixelSize, 0);
    }
    ASSERT_EQ(draws.back().kind, Layer2D::Kind::Quad);
    EXPECT_EQ(list.screen.quads()[draws.back().index].color, Color(0, 0, 1, 1));
    for (const Layer2D::Draw& d : draws)
        EXPECT_EQ(d.clip, -1) << "the toolkit clips nothing";
}

} // namespace
