// Outlines and lights as the OpenGL renderer draws them into SDL's offscreen context.
#include "platform/effects/Outline.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/window/Window.h"
#include "support/OffscreenRenderTest.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Gives each test a 120 by 120 image of a scene with black ambient light and a black background,
// so any brightness in a pixel comes from what the test itself adds. The camera sits six units
// back on z and is kept as a pointer for the world to pixel lookups.
class EffectsRender : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OpenOffscreen(120, 120);
        // A skip raised inside OpenOffscreen ends only that call, so SetUp has to return by itself
        // before it touches the engine.
        if (IsSkipped()) return;
        SceneObject& env = engine->scene().CreateObject("Environment");
        RenderSettings& rs = env.AddComponent<RenderSettings>();
        rs.ambientSkyColor = rs.ambientGroundColor = Color(0, 0, 0, 1);
        SceneObject& c = engine->scene().CreateObject("Main Camera");
        c.SetTag("MainCamera");
        c.transform().SetPosition({0, 0, -6});
        camera = &c.AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
    }
    using OffscreenRenderTest::At;
    // Reads the pixel where a world point lands on screen, dropping the fraction. The using line
    // above keeps the base class's pixel version visible, which this overload would otherwise
    // hide.
    Rgb At(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    Camera* camera = nullptr;
};

TEST_F(EffectsRender, AnEnabledOutlineRimsTheMeshInItsColour) {
    Material red("Red");
    red.shader = ShaderKind::Unlit;
    red.color = Color(1, 0, 0, 1);
    SceneObject& box = AddShape(PrimitiveType::Box, {0, 0, 0}, {2, 2, 2}, red);
    auto& outline = box.AddComponent<Outline>();
    outline.color = Color(0, 1, 0, 1);
    outline.width = 8.0f;
    outline.SetEnabled(false);

    // Just outside the box's right edge, a few pixels into where the rim goes.
    const Vector3 edge = camera->WorldToScreenPoint({1, 0, -1});
    // Three pixels out lies within the 8 pixel rim. The last check reads 20 further, at 23, which
    // is past it.
    const int x = static_cast<int>(edge.x) + 3, y = static_cast<int>(edge.y);
    Frame();
    EXPECT_EQ(At(x, y).g, 0) << "no rim while disabled";
    EXPECT_EQ(At({0, 0, -1}).r, 255);

    outline.SetEnabled(true);
    Frame();
    const Rgb rim = At(x, y);
    EXPECT_EQ(rim.r, 0);
    EXPECT_GT(rim.g, 250) << "the rim";
    EXPECT_EQ(At({0, 0, -1}).r, 255) << "the box itself stays as it is";
    EXPECT_EQ(At(x + 20, y).g, 0) << "beyond the rim";
}

TEST_F(EffectsRender, LightsShowTheirEnabledStateAndIntensity) {
    Material white("White");
    white.color = Color(1, 1, 1, 1);
    AddShape(PrimitiveType::Quad, {0, 0, 0}, {6, 6, 1}, white);
    SceneObject& lamp = engine->scene().CreateObject("Lamp");
    lamp.transform().SetPosition({0, 0, -1});
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.range = 10.0f;
    // Kept low so that doubling it can still raise the pixel. A channel already near 255 could not
    // pass the later check of on + 20.
    light.intensity = 0.4f;

    Frame();
    const int on = At({0, 0, 0}).r;
    light.SetEnabled(false);
    Frame();
    const int off = At({0, 0, 0}).r;
    light.SetEnabled(true);
    light.intensity = 0.8f;
    Frame();
    const int brighter = At({0, 0, 0}).r;
    // The component stays enabled here, so this darkness has to come from the object being
    // inactive.
    lamp.SetActive(false);
    Frame();
    const int inactive = At({0, 0, 0}).r;

    EXPECT_GT(on, 30);
    EXPECT_LT(off, 5);
    EXPECT_GT(brighter, on + 20);
    EXPECT_LT(inactive, 5);
}

} // namespace
