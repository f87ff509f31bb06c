// The OpenGL renderer drawing into SDL's offscreen context, read back pixel by pixel.
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Window.h"
#include "support/OffscreenRenderTest.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

using namespace Platform;

namespace {

// Builds a small scene, draws one frame of it off screen and compares chosen pixels with colours
// worked out by hand. The fixture opens a 160 by 240 picture before a test body runs; the test
// then adds its camera, materials and shapes, calls Frame() and reads the result through At().
// Settings must be in place before Frame(), since the pixels read afterwards belong to that frame.
// Where a check names a world point, the camera's WorldToScreenPoint finds its pixel, so the test
// need not know the field of view. An expected channel is the colour value times 255.
class GLRender : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OpenOffscreen(160, 240);
        // A skip raised inside OpenOffscreen ends that call but not SetUp. Setup added later
        // belongs below this check, or it would run without a renderer.
        if (IsSkipped()) return;
    }

    // Position is in world units and euler in degrees; a positive x turns the view downwards, so
    // {90, 0, 0} looks straight down. The camera comes back by reference so a test can still
    // change its clear flags and background before Frame().
    Camera& AddCamera(const Vector3& position, const Vector3& euler) {
        SceneObject& o = engine->scene().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    // The fixture owns the material, and the reference returned stays good when more are added:
    // the vector may move its pointers, but the materials themselves stay where they are on the
    // heap.
    Material& AddMaterial(const Color& c, ShaderKind kind = ShaderKind::Lit) {
        materials.push_back(std::make_unique<Material>("m"));
        materials.back()->color = c;
        materials.back()->shader = kind;
        return *materials.back();
    }
    using OffscreenRenderTest::At;
    // The cast drops the fraction, which gives the pixel holding the point: 80.7 reads column 80.
    // Rows count upwards from the bottom, so y = 235 is near the top of a picture 240 high.
    Rgb At(const Vector3& screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }

    std::vector<std::unique_ptr<Material>> materials;
};

// The tolerance counts steps of 0 to 255 per channel and is inclusive, so 0 asks for an exact
// match. The channels are checked apart, so a failure names the one that is off.
void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(GLRender, SkyGroundAndUnlitObjectAtTheirPixels) {
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    // Sky and horizon share one colour, so no gradient enters the expected value: 0.2, 0.4 and 0.8
    // times 255 give 51, 102 and 204.
    rs.skyColor = rs.horizonColor = Color(0.2f, 0.4f, 0.8f, 1.0f);
    Camera& camera = AddCamera({0, 2, -6}, {10, 0, 0});
    Material& red = AddMaterial({1, 0, 0, 1}, ShaderKind::Unlit);
    Material& green = AddMaterial({0, 0.6f, 0, 1}, ShaderKind::Unlit);
    // The plane mesh is 10 units wide, so a scale of 4 makes ground from -20 to 20. The point
    // checked at {2.5, 0, -2} lies on it and well clear of the box, which ends at 0.5.
    AddShape(PrimitiveType::Plane, {0, 0, 0}, {4, 1, 4}, green);
    AddShape(PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, red);
    Frame();
    // The fixed pixel (80, 235) below means the top of the picture only at this size, so a wrong
    // size stops the test here.
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 240);
    ExpectNear(At(80, 235), {51, 102, 204}, 3, "sky at the top");
    // The point is inside the box, but the pixel shows the front face on the same line of sight.
    // Seen from {0, 2, -6}, that line meets the face at z = -0.5 at a height of 0.625, between the
    // box's 0 and 1.
    ExpectNear(At(camera.WorldToScreenPoint({0, 0.5f, 0})), {255, 0, 0}, 2, "the box's middle");
    ExpectNear(At(camera.WorldToScreenPoint({2.5f, 0, -2})), {0, 153, 0}, 2, "ground beside the box");
}

TEST_F(GLRender, SunLightsFacingSurfacesAndItsShadowDarkensTheGround) {
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    // Equal sky and ground ambient makes the ambient light the same whichever way a surface faces,
    // so 0.2 can be used as a plain number in both checks.
    rs.ambientSkyColor = rs.ambientGroundColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
    SceneObject& sunObject = engine->scene().CreateObject("Sun");
    sunObject.transform().SetEulerAngles({90, 0, 0}); // straight down
    Light& sun = sunObject.AddComponent<Light>();
    sun.intensity = 0.8f;
    sun.shadows = LightShadows::Hard;
    // At full strength nothing of the sun is left in the shadow. A lower value would let part of
    // the 0.8 through and raise the expected 51.
    sun.shadowStrength = 1.0f;
    Camera& camera = AddCamera({0, 6, -6}, {45, 0, 0});
    Material& white = AddMaterial({1, 1, 1, 1});
    AddShape(PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, white);
    // The light falls straight down, so the slab's shadow is as large as the slab: -0.75 to 0.75
    // in x and z. The shadow check at z = 0.3 is inside it. The camera sees that spot by looking
    // under the slab, as its line of sight passes the slab's height near z = -1.8, in front of its
    // edge at -0.75.
    AddShape(PrimitiveType::Box, {0, 2, 0}, {1.5f, 0.2f, 1.5f}, white);
    Frame();
    // Lit ground: ambient 0.2 + sun 0.8 = white; under the slab only the ambient is left.
    ExpectNear(At(camera.WorldToScreenPoint({-6, 0, 4})), {255, 255, 255}, 6, "sunlit ground");
    // 0.2 times 255 is 51.
    ExpectNear(At(camera.WorldToScreenPoint({0, 0, 0.3f})), {51, 51, 51}, 8, "shadowed ground");
}

// Opening the device draws in every pipeline state, so the driver has its shader code before
// the first frame; none of that may show in a frame that clears nothing.
TEST_F(GLRender, NothingDrawnWhileTheDeviceOpensShowsInTheFirstFrame) {
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    // White is as far as possible from the black expected below, so a sky drawn despite the clear
    // flag would show at once.
    rs.skyColor = rs.horizonColor = rs.groundColor = Color(1, 1, 1, 1);
    AddCamera({0, 0, -5}, {0, 0, 0}).clearFlags = CameraClearFlags::Nothing;
    Frame();
    // The points are two at the lower left, the middle and the last column and row. The first
    // entry is spelled as std::pair because the type of the bare braces after it is taken from
    // there.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {80, 120}, {159, 239}})
        ExpectNear(At(x, y), {0, 0, 0}, 0, "cleared when the device opened");
}

// A point light fades to nothing at its range; a spot light lights only inside its cone.
TEST_F(GLRender, PointAndSpotLightsReachAsFarAsTheirRangeAndCone) {
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    // With no ambient light, a surface that no lamp reaches is exactly black, so the two dark
    // checks can use a tolerance of 2.
    rs.ambientSkyColor = rs.ambientGroundColor = Color(0, 0, 0, 1);
    Camera& camera = AddCamera({0, 12, 0}, {90, 0, 0}); // looking straight down
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Material& white = AddMaterial({1, 1, 1, 1});
    AddShape(PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, white);
    SceneObject& bulb = engine->scene().CreateObject("Bulb");
    bulb.transform().SetPosition({-3, 0.5f, 0});
    Light& point = bulb.AddComponent<Light>();
    point.type = LightType::Point;
    // The bulb hangs 0.5 above the floor. Straight below it the floor is 0.5 away and lit; at z =
    // 3 the distance is about 3.04, past the range of 2.
    point.range = 2.0f;
    SceneObject& lamp = engine->scene().CreateObject("Lamp");
    lamp.transform().SetPosition({3, 3, 0});
    lamp.transform().SetEulerAngles({90, 0, 0});
    Light& spot = lamp.AddComponent<Light>();
    spot.type = LightType::Spot;
    // The range is long on purpose. The dark point at {3, 0, 2} is about 3.6 from the lamp, well
    // inside 10, so it can be dark only because of the cone.
    spot.range = 10.0f;
    // This is the full opening angle, so light reaches 20 degrees to either side of the axis: 3
    // times tan 20 is 1.09. The point two units out lies at about 34 degrees.
    spot.spotAngle = 40.0f; // a circle of about 1.1 m radius on the ground
    Frame();
    EXPECT_GT(At(camera.WorldToScreenPoint({-3, 0, 0})).r, 60) << "under the bulb";
    ExpectNear(At(camera.WorldToScreenPoint({-3, 0, 3})), {0, 0, 0}, 2, "beyond the bulb's range");
    EXPECT_GT(At(camera.WorldToScreenPoint({3, 0, 0})).r, 100) << "inside the cone";
    ExpectNear(At(camera.WorldToScreenPoint({3, 0, 2})), {0, 0, 0}, 2, "outside the cone, within range");
}

// Twelve lamps down a hall, listed far to near: the draw takes the ones near the camera and
// leaves the far end dark.
TEST_F(GLRender, LampsNearTheCameraLightTheFloorWhenMoreStandInARowThanADrawTakes) {
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    rs.ambientSkyColor = rs.ambientGroundColor = Color(0, 0, 0, 1);
    Camera& camera = AddCamera({0, 7, -6}, {32, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Material& white = AddMaterial({1, 1, 1, 1});
    // Scale 4 along z gives a floor 40 long, from z = -4 to 36. The last of twelve lamps stands at
    // z = 33, so there is still floor under it.
    AddShape(PrimitiveType::Plane, {0, 0, 16}, {1, 1, 4}, white);
    // The count follows the renderer's default limit, so four lamps stay left over if that default
    // changes. The floor's length is fixed, though, and a much larger limit would need a longer
    // one.
    const int Lamps = GLRenderOptions{}.pointLights + 4;
    // Spacing and range together give a floor point one lamp only. Its own lamp is 1 above it,
    // while the next is the root of 9 + 1, about 3.16, away and out of the 2.5 range. A neighbour
    // therefore can't hide that a lamp was left out.
    constexpr float Spacing = 3.0f;
    // Counting down creates the farthest lamp first. A renderer that took lights in scene order
    // would then light the far end and fail both loops below.
    for (int i = Lamps - 1; i >= 0; --i) {
        SceneObject& lamp = engine->scene().CreateObject("Lamp");
        lamp.transform().SetPosition({0, 1, Spacing * static_cast<float>(i)});
        Light& l = lamp.AddComponent<Light>();
        l.type = LightType::Point;
        l.range = 2.5f;
    }
    Frame();
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(At(camera.WorldToScreenPoint({0, 0, Spacing * static_cast<float>(i)})).r, 60)
            << "under lamp " << i << ", near the camera";
    // Three of the four left-over lamps are checked. The lamps next to the limit are left alone,
    // as their brightness depends on how the choice fades there.
    for (int i = Lamps - 3; i < Lamps; ++i) {
        const Vector3 floor = camera.WorldToScreenPoint({0, 0, Spacing * static_cast<float>(i)});
        // A point off the picture has no floor pixel to read, so the test stops if the view no
        // longer takes in the far lamps.
        ASSERT_LT(floor.y, static_cast<float>(h - 2)) << "lamp " << i << " stands in view";
        ExpectNear(At(floor), {0, 0, 0}, 2, "under a far lamp");
    }
}

TEST_F(GLRender, FogBlendsDistantSurfacesIntoTheFogColour) {
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    rs.fog = true;
    rs.fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    rs.fogStartDistance = 0.0f;
    // Fog grows evenly from 0 to 20, so its share is the distance divided by 20: a half at 10 and
    // a tenth at 2.
    rs.fogEndDistance = 20.0f;
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Material& blue = AddMaterial({0, 0, 1, 1}, ShaderKind::Unlit);
    AddShape(PrimitiveType::Quad, {-1.5f, 0, 10}, {2, 2, 1}, blue); // half-way into the fog
    AddShape(PrimitiveType::Quad, {0.5f, 0, 2}, {0.4f, 0.4f, 1}, blue);
    Frame();
    // Half of blue and half of the 0.5 grey make 0.25, 0.25 and 0.75, or 64, 64 and 191. The
    // quad's straight-line distance is about 10.1 instead of 10, which moves the result by less
    // than the tolerance.
    ExpectNear(At(camera.WorldToScreenPoint({-1.5f, 0, 10})), {64, 64, 191}, 4, "half fogged");
    // A tenth of the grey adds 0.05 to each channel: red and green become 13, and blue is 0.9 +
    // 0.05 = 0.95, or 242.
    ExpectNear(At(camera.WorldToScreenPoint({0.5f, 0, 2})), {13, 13, 242}, 4, "a tenth fogged");
}

TEST_F(GLRender, PropertyBlockGreysOutOneRendererOfASharedMaterial) {
    Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    Material& red = AddMaterial({1, 0, 0, 1}, ShaderKind::Unlit);
    AddShape(PrimitiveType::Box, {-1, 0, 0}, {1, 1, 1}, red);
    // Both boxes use the same material object. The left one staying pure red shows that the block
    // belongs to its renderer and is not written into the material.
    SceneObject& greyed = AddShape(PrimitiveType::Box, {1, 0, 0}, {1, 1, 1}, red);
    MaterialPropertyBlock block;
    block.SetFloat("_Saturation", -2.0f);
    block.SetColor("_EmissionColor", Color(0, 0.2f, 0, 1));
    greyed.GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    Frame();
    ExpectNear(At(camera.WorldToScreenPoint({-1, 0, -0.5f})), {255, 0, 0}, 2, "untouched");
    // Grey of pure red is 0.299, plus the green emission.
    ExpectNear(At(camera.WorldToScreenPoint({1, 0, -0.5f})), {76, 127, 76}, 3, "greyed and glowing");
}

TEST_F(GLRender, ParticlesAndTransparentSurfacesBlendOverWhatIsBehind) {
    Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Material& glass = AddMaterial({1, 1, 1, 0.5f}, ShaderKind::Transparent);
    glass.emissionColor = Color(0.0f);
    SceneObject& env = engine->scene().CreateObject("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    // Full white ambient lights the glass without a lamp, so its colour before blending is 1. At
    // alpha 0.5 over black that leaves 0.5, or 128.
    rs.ambientSkyColor = rs.ambientGroundColor = Color(1, 1, 1, 1);
    AddShape(PrimitiveType::Quad, {-1, 0, 0}, {1, 1, 1}, glass);
    SceneObject& fx = engine->scene().CreateObject("Sparks");
    fx.transform().SetPosition({1, 0, 0});
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // No speed and a point shape keep the particle at the object's position, {1, 0, 0}, so its
    // centre and rim can be worked out.
    ps.startSpeed = 0.0f;
    ps.startSize = 1.0f;
    ps.startColor = Color(0, 1, 0, 1);
    ps.shape = ParticleShape::Point;
    // The particle is made by hand since the system doesn't play by itself; exactly one keeps
    // other sprites from adding to the colour.
    ps.Emit(1);
    Frame();
    ExpectNear(At(camera.WorldToScreenPoint({-1, 0, 0})), {128, 128, 128}, 3,
               "half-transparent white over black");
    ExpectNear(At(camera.WorldToScreenPoint({1, 0, 0})), {0, 255, 0}, 3, "sprite centre is solid");
    // A size of 1 puts the rim at x = 1.5. At 1.45 the sample is nine tenths of the way out, where
    // little of the green may be left.
    const Rgb edge = At(camera.WorldToScreenPoint({1.45f, 0, 0}));
    EXPECT_LT(edge.g, 60) << "sprite fades towards its rim";
}

// A screen-space canvas over the scene: a full-width bar, a half-faded square, and a line of
// text whose glyphs cover some of their box.
TEST_F(GLRender, ScreenSpaceCanvasDrawsImagesGroupAlphaAndText) {
    Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    // The canvas gets the same size as the picture, so its units are pixels and the anchors below
    // turn straight into pixel positions.
    UIModule::Get().SetScreenSize({160, 240});
    Scene& s = engine->scene();
    // The root is held back until both components are on it, so it wakes as a complete canvas.
    SceneObject& root = s.CreateHeld("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    s.Release(root);
    // Anchors are fractions of the parent. With no extra size and no offset, the element fills
    // exactly the part between min and max: {0.25, 0.5} to {0.75, 0.75} covers x 40 to 120 and y
    // 120 to 180.
    auto element = [&](const char* name, Transform* parent, Vector2 min, Vector2 max) -> SceneObject& {
        SceneObject& o = s.CreateObject(name, parent);
        RectTransform& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(min);
        r.SetAnchorMax(max);
        r.SetSizeDelta({0, 0});
        r.SetAnchoredPosition({0, 0});
        return o;
    };
    element("Bar", &root.transform(), {0, 0}, {1, 0.25f}).AddComponent<Image>().SetColor({0, 0, 1, 1});
    SceneObject& faded = element("Faded", &root.transform(), {0.25f, 0.5f}, {0.75f, 0.75f});
    faded.AddComponent<Image>().SetColor({1, 1, 1, 1});
    // The image itself is opaque white, so the 128 read below can come only from the group's
    // alpha.
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    Text& text = element("Label", &root.transform(), {0, 0.85f}, {1, 1}).AddComponent<Text>();
    text.SetText("MMMM");
    text.SetFontSize(24);
    text.SetColor({1, 1, 0, 1});
    text.SetAlignment(TextAnchor::MiddleCenter);
    Frame();
    ExpectNear(At(80, 30), {0, 0, 255}, 2, "the bar");
    ExpectNear(At(80, 150), {128, 128, 128}, 3, "white at half alpha over black");
    ExpectNear(At(10, 150), {0, 0, 0}, 2, "beside the square");
    int yellow = 0;
    // The scan covers the label's box, which starts at 0.85 times 240 = 204. Glyph edges blend
    // with the black behind, so only strongly yellow pixels count, and the test asks for 100 of
    // them and no exact shape.
    for (int x = 0; x < 160; ++x)
        for (int y = 204; y < 240; ++y) {
            const Rgb p = At(x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 60;
        }
    EXPECT_GT(yellow, 100) << "glyph pixels of the text";
}

// A sprite keeps its picture's top at the top of the image, and its texture rectangle picks a
// part of it.
TEST_F(GLRender, SpritesShowUprightAndCroppedByTheirTextureRectangle) {
    Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    // 2 x 2: red and green on top, blue and white below.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The process id in the name keeps test runs going on side by side from overwriting each
    // other's picture.
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("bowman-sprite-" + std::to_string(getpid()) + ".png");
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels.
    ASSERT_TRUE(stbi_write_png(png.string().c_str(), 2, 2, 4, texels, 8));
    Sprite whole("Quadrants"), corner("Blue corner");
    whole.SetFile({"quadrants.png", png});
    corner.SetFile({"quadrants.png", png});
    // The rectangle counts from the bottom left, while the texels above are listed from the top
    // row. That makes this quarter the blue texel, the first of the second row.
    corner.SetUvRect({0.0f, 0.0f, 0.5f, 0.5f}); // bottom-left quarter

    UIModule::Get().SetScreenSize({160, 240});
    Scene& s = engine->scene();
    SceneObject& root = s.CreateHeld("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    s.Release(root);
    auto image = [&](const char* name, Vector2 min, Vector2 max, Sprite& sprite) {
        SceneObject& o = s.CreateObject(name, &root.transform());
        RectTransform& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(min);
        r.SetAnchorMax(max);
        r.SetSizeDelta({0, 0});
        r.SetAnchoredPosition({0, 0});
        // The image is given the sprite's address, so the sprite has to live until the frame is
        // drawn; both are locals of the test body.
        o.AddComponent<Image>().SetSprite(&sprite);
    };
    image("Whole", {0, 0.5f}, {1, 1}, whole);
    image("Corner", {0, 0}, {1, 0.5f}, corner);
    Frame();
    // The file stays on disk until the frame is drawn, so it makes no difference whether a sprite
    // reads it when set or when first drawn.
    std::filesystem::remove(png);
    // Linear filtering blends near the middle; the quarters' centres are clean.
    ExpectNear(At(40, 210), {255, 0, 0}, 8, "top left");
    ExpectNear(At(120, 210), {0, 255, 0}, 8, "top right");
    ExpectNear(At(40, 150), {0, 0, 255}, 8, "bottom left");
    ExpectNear(At(120, 150), {255, 255, 255}, 8, "bottom right");
    // The lower half shows the cropped sprite, and its middle maps to uv (0.25, 0.25), the centre
    // of the blue texel. Without the crop this pixel would be the blend of four colours.
    ExpectNear(At(80, 60), {0, 0, 255}, 8, "the cropped sprite is all blue");
}

// The renderer draws whatever 2D list an engine module hands it, without knowing the UI: the
// world layer inside the camera's pass (hidden behind nearer things), the screen layer over
// everything in list order, a clipped draw only inside its rectangle.
TEST_F(GLRender, DrawsTheListOfAnyTwoDimensionalSourceInOrderAndInsideItsClips) {
    // The module hands out whatever the test put in its list. The assignment replaces the contents
    // of out, so nothing drawn can come from elsewhere in that list.
    struct ListSource : EngineModule, DrawList2DSource {
        DrawList2D list;
        void FillDrawList2D(DrawList2D& out) const override { out = list; }
    };
    // The corners run bottom left, top left, top right, bottom right. The units depend on the
    // layer the quad goes to: world units in the world layer, pixels in the screen layer.
    auto quad = [](Vector2 min, Vector2 max, float z, Color c) {
        Quad2D q;
        q.corners = {Vector3(min.x, min.y, z), Vector3(min.x, max.y, z), Vector3(max.x, max.y, z),
                     Vector3(max.x, min.y, z)};
        q.color = c;
        return q;
    };
    Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    AddShape(PrimitiveType::Box, {0, 0, -2}, {1, 1, 1}, AddMaterial({1, 1, 1, 1}, ShaderKind::Unlit));
    // This is a reference to the module's own list; quads added to a copy would never reach the
    // renderer.
    DrawList2D& list = engine->AddModule<ListSource>().list;
    list.world.Add(quad({-10, -10}, {10, 10}, 0.0f, {0, 0, 1, 1}));
    list.screen.Add(quad({0, 0}, {160, 60}, 0.0f, {1, 0, 0, 1}));
    // AddClip returns the handle that ties this quad to its rectangle. Green covers the same area
    // as the red quad before it but is cut at x = 80, so (40, 30) shows green and (120, 30) still
    // shows red.
    list.screen.Add(quad({0, 0}, {160, 60}, 0.0f, {0, 1, 0, 1}), list.screen.AddClip({0, 0, 80, 240}));
    Frame();
    ExpectNear(At(camera.WorldToScreenPoint({0, 0, -2.5f})), {255, 255, 255}, 2,
               "the box before the world quad");
    // The pixel is above the screen quads, which end at y = 60, and above the box, so the world
    // quad is what remains to be seen.
    ExpectNear(At(80, 200), {0, 0, 255}, 2, "the world quad around the box");
    ExpectNear(At(40, 30), {0, 255, 0}, 2, "the later screen quad inside its clip");
    ExpectNear(At(120, 30), {255, 0, 0}, 2, "the earlier screen quad outside that clip");
}

// Text textures are cached by font and size: one string at two sizes keeps two heights.
TEST_F(GLRender, OneStringAtTwoSizesKeepsItsOwnHeightAtEach) {
    struct ListSource : EngineModule, DrawList2DSource {
        DrawList2D list;
        void FillDrawList2D(DrawList2D& out) const override { out = list; }
    };
    Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    DrawList2D& list = engine->AddModule<ListSource>().list;
    // Text hangs down from its top edge. The small run starts at 100 and the large one at 220,
    // which keeps them in separate halves of the picture, divided at y = 120.
    for (const auto& [pixels, top] : {std::pair{12, 100.0f}, std::pair{36, 220.0f}}) {
        TextRun2D run;
        run.text = "MMMM";
        run.font = Fonts::Default().NativeHandle(pixels, FontStyle::Normal);
        // A null handle means no font at this size. The skip returns from the whole test, before
        // anything is drawn.
        if (!run.font) GTEST_SKIP() << "no TrueType font to draw with";
        run.pixelSize = pixels;
        run.topLeft = {10.0f, top};
        run.color = {1, 1, 0, 1};
        list.screen.Add(run);
    }
    Frame();
    // Counts the rows holding at least one bright yellow pixel. The break moves on to the next
    // row, so a row counts once however many glyphs cross it.
    auto inkRows = [&](int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 160; ++x)
                if (At(x, y).r > 128 && At(x, y).g > 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const int small = inkRows(0, 120), large = inkRows(120, 240);
    // Without this lower bound, a small run that drew nothing would make the next comparison pass
    // with almost any large one.
    EXPECT_GT(small, 4);
    // The sizes differ by a factor of 3; asking for more than 2 leaves room for rounding, and one
    // texture used at its own height for both runs would still fail.
    EXPECT_GT(large, 2 * small) << "the larger run drawn from its own texture";
}

} // namespace
