/*
 * Checks where rectangles end up: from anchors, pivot and size alone, under canvas scaling, and
 * when a layout group places the children. Most tests put a parent at the origin, so that world
 * corners can be compared directly with numbers in the parent's space. Plain rectangles answer at
 * once after a change, while layout groups place their children during a frame, so those tests
 * advance the engine before they read corners. Corner 0 is the bottom left and corner 2 the top
 * right throughout.
 */
#include "UITestScene.h"
#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace UITest;

namespace {

void ExpectNear(const Vector2& a, const Vector2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// The anchors are fractions of the parent. The size is the span between them plus sizeDelta, and
// anchored is the offset of the pivot from the anchor point. For the bar at the top, the parent's
// top edge is at 250, an offset of -10 puts the pivot at 240, and a height of 80 below it gives a
// bottom edge of 160.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // In the parent's space (a 1000 × 500 rectangle with its pivot at its centre).
    Vector2 expectedMin, expectedSize;
};

TEST(LayoutTest, RectanglesFollowAnchorsPivotAndSize) {
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25}, {100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {-490, -230}, {100, 50}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {400, 200}, {100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {-490, -230},
         {980, 460}},
        {"stretched horizontally at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 80},
         {0, -10},
         {-500, 160},
         {1000, 80}},
    };
    Engine engine;
    auto& parent = Element(engine.scene(), "Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 500});
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = Element(engine.scene(), c.name, &parent.transform(), c.anchorMin, c.anchorMax, c.sizeDelta,
                          c.anchored, c.pivot);
        ExpectNear(r.size(), c.expectedSize);
        const auto corners = r.GetWorldCorners();
        ExpectNear(Vector2(corners[0]), c.expectedMin);
        ExpectNear(Vector2(corners[2]), c.expectedMin + c.expectedSize);
        // Reading the position back must return what was put in, whatever the anchors and pivot.
        ExpectNear(r.anchoredPosition(), c.anchored);
    }
}

TEST(LayoutTest, ChildrenKeepTheirAnchorsWhenTheParentResizes) {
    Engine engine;
    auto& parent = Element(engine.scene(), "Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    auto& corner =
        Element(engine.scene(), "Corner", &parent.transform(), {1, 1}, {1, 1}, {50, 50}, {-30, -30});
    auto& fill = Stretch(engine.scene(), "Fill", &parent.transform());
    auto& inner = Element(engine.scene(), "Inner", &fill.transform(), {0, 0}, {0, 0}, {10, 10}, {5, 5});

    // The parent's top right corner moves from (200, 200) to (400, 100), so the corner element's
    // local position becomes (370, 70) while its anchored position stays as it was.
    parent.SetSizeDelta({800, 200});
    ExpectNear(corner.anchoredPosition(), {-30, -30});
    ExpectNear(Vector2(corner.transform().localPosition()), {370, 70});
    ExpectNear(fill.size(), {800, 200});
    // The stretched element passes the new size on: its bottom left is now (-400, -100), and the
    // 10 × 10 child centred 5 units in from there starts exactly at that point.
    ExpectNear(Vector2(inner.GetWorldCorners()[0]), {-400, -100});
}

// Sizes are cached; each of these changes above a stretched element must reach it.
TEST(LayoutTest, StretchedSizesFollowEveryChangeAbove) {
    Engine engine;
    Scene& scene = engine.scene();
    auto& small = Element(scene, "Small", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    auto& large = Element(scene, "Large", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 600});
    auto& plain = scene.CreateObject("Plain", &large.transform());
    auto& middle = Stretch(scene, "Middle", &small.transform());
    // Two stretched levels below the sized parent, so a change has to pass through middle before
    // it shows here. Reading the size after each step also fills the cache that the next step must
    // invalidate.
    auto& leaf = Stretch(scene, "Leaf", &middle.transform());
    ExpectNear(leaf.size(), {100, 100});

    small.SetSizeDelta({200, 50});
    ExpectNear(leaf.size(), {200, 50});
    // Middle now covers the left half of its parent: 200 × 0.5 = 100 wide, still 50 high. The
    // later sizes keep this half width.
    middle.SetAnchorMax({0.5f, 1});
    ExpectNear(leaf.size(), {100, 50});
    // A move two levels up.
    middle.transform().SetParent(&large.transform(), false);
    ExpectNear(leaf.size(), {400, 600});
    // Under an object without a rectangle, then once it gains one.
    middle.transform().SetParent(&plain.transform(), false);
    ExpectNear(leaf.size(), {0, 0});
    auto& gained = plain.AddComponent<RectTransform>();
    gained.SetAnchorMin({0, 0});
    // With its other values left at their defaults, the new rectangle is 0.5 × 800 + 100 = 500
    // wide and 0.5 × 600 + 100 = 400 high. The leaf gets half of that width.
    ExpectNear(leaf.size(), {250, 400});
    scene.DestroyImmediate(gained);
    ExpectNear(leaf.size(), {0, 0});
    ASSERT_EQ(middle.parentRect(), nullptr);
}

TEST(LayoutTest, OffsetsMoveOneEdge) {
    Engine engine;
    auto& parent = Element(engine.scene(), "Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    auto& r = Stretch(engine.scene(), "Panel", &parent.transform());
    // The offsets are measured from the anchored edges, with positive values pointing right and
    // up. The left edge moves in by 10 and the right by 30, so the width is 400 - 40 = 360; the
    // height is 400 - 60 = 340.
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    ExpectNear(r.offsetMin(), {10, 20});
    ExpectNear(r.offsetMax(), {-30, -40});
    ExpectNear(r.size(), {360, 340});
    ExpectNear(Vector2(r.GetWorldCorners()[0]), {-190, -180});
}

// Fills the fields through the registered readers, as content loading would, while the object is
// held. The position given then must survive until Release and be worked out against the parent:
// -200 + 60 = -140 and -200 + 70 = -130.
TEST(LayoutTest, ContentAnchoredPositionAppliesWhenTheElementWakes) {
    Engine engine;
    auto& parent = Element(engine.scene(), "Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    auto& held = engine.scene().CreateHeld("Held", &parent.transform());
    auto& r = held.AddComponent<RectTransform>();
    const TypeInfo* type = TypeRegistry::Of<RectTransform>();
    ASSERT_NE(type, nullptr);
    // Turns any complaint of a field reader into a test failure. The other overrides do nothing,
    // since the three vectors read here hold no references or files.
    struct NoFaults : FieldReader {
        void Error(std::string reason) override { ADD_FAILURE() << reason; }
        void Enter(std::string_view) override {}
        void Enter(size_t) override {}
        void Leave() override {}
        Object* Resolve(const std::string&, const RefRequest&) override { return nullptr; }
        std::filesystem::path ResolveFile(const std::string&) override { return {}; }
    } reader;
    type->FindField("anchorMin")->read(&r, Json::array({0, 0}), reader);
    type->FindField("anchorMax")->read(&r, Json::array({0, 0}), reader);
    type->FindField("anchoredPosition")->read(&r, Json::array({60, 70}), reader);
    engine.scene().Release(held);
    ExpectNear(r.anchoredPosition(), {60, 70});
    ExpectNear(Vector2(r.transform().localPosition()), {-140, -130});
}

// At match 0 the scale is the width ratio to 1080, at match 1 the height ratio to 1920. In between
// the two are blended as powers: 2160 × 960 gives ratios of 2 and 0.5, and halfway between them is
// 1, where a plain average would give 1.25.
struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

TEST(LayoutTest, ScreenCanvasesScaleToTheReferenceAndUseScreenPixels) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.0f, 1.0f}, {{540, 960}, 0.0f, 0.5f},  {{2160, 1920}, 0.0f, 2.0f},
        {{2160, 1920}, 1.0f, 1.0f}, {{2160, 960}, 0.5f, 1.0f},
    };
    Engine engine;
    Canvas& canvas = ScreenCanvas(engine.scene());
    auto* scaler = canvas.GetComponent<CanvasScaler>();
    auto& top =
        Element(engine.scene(), "Top", &canvas.transform(), {0, 1}, {1, 1}, {0, 100}, {0, 0}, {0.5f, 1});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        scaler->matchWidthOrHeight = c.match;
        UIModule::Get().SetScreenSize(c.screen);
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
        // The canvas is measured in reference units, so its size times the scale gives back the
        // screen in pixels.
        ExpectNear(canvas.rectTransform()->size(), c.screen / c.expected);
        // The top bar spans the screen's width and is 100 reference units high, in pixels.
        const auto corners = top.GetWorldCorners();
        ExpectNear(Vector2(corners[2]), c.screen);
        // For 540 × 960 the scale is 0.5, so the bar is 50 pixels high and its bottom edge lies at
        // 910.
        ExpectNear(Vector2(corners[0]), {0.0f, c.screen.y - 100.0f * c.expected});
    }
}

} // namespace

#include "platform/ui/LayoutGroup.h"

namespace {

struct GroupCase {
    const char* name;
    bool horizontal;
    TextAnchor alignment;
    // Bottom-left corners of the two children, in the parent's space.
    Vector2 first, second;
};

// Shows that the group places children by their edges: B has its pivot at the top left and A in
// the centre, yet both line up. In the centred row the content is 100 + 10 + 60 = 170 wide, so A
// starts at -85 and B at -85 + 110 = 25.
TEST(LayoutTest, LayoutGroupsLineUpTheActiveChildren) {
    // A 400 × 200 parent centred on its pivot; children of 100 × 50 and 60 × 40, spacing 10,
    // padding 5 all round; a third child is inactive.
    const GroupCase cases[] = {
        {"row from the top left", true, TextAnchor::UpperLeft, {-195, 45}, {-85, 55}},
        {"row in the middle", true, TextAnchor::MiddleCenter, {-85, -25}, {25, -20}},
        {"row at the bottom right", true, TextAnchor::LowerRight, {25, -95}, {135, -95}},
        {"column from the top left", false, TextAnchor::UpperLeft, {-195, 45}, {-195, -5}},
        {"column centred", false, TextAnchor::MiddleCenter, {-50, 0}, {-30, -50}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto& parent = Element(engine.scene(), "Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
        LayoutGroup* group;
        if (c.horizontal)
            group = &parent.sceneObject().AddComponent<HorizontalLayoutGroup>();
        else
            group = &parent.sceneObject().AddComponent<VerticalLayoutGroup>();
        group->padding = Vector4(5.0f);
        group->spacing = 10.0f;
        group->childAlignment = c.alignment;
        auto& a = Element(engine.scene(), "A", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
        // Larger than both other children together, so the expected corners would be far off if an
        // inactive child took up room.
        Element(engine.scene(), "Off", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300})
            .sceneObject()
            .SetActive(false);
        auto& b = Element(engine.scene(), "B", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 40},
                          {0, 0}, {0, 1});
        // The group places its children during the frame; before it they still sit where their own
        // anchors put them.
        engine.AdvanceFrames(1);
        ExpectNear(Vector2(a.GetWorldCorners()[0]), c.first);
        ExpectNear(Vector2(b.GetWorldCorners()[0]), c.second);
    }
}

// A change is a plain function pointer, so the lambdas in the table can't capture and get all they
// touch as arguments.
struct ChangeCase {
    const char* name;
    void (*change)(Scene&, RectTransform& parent, RectTransform& a, RectTransform& b);
    // Bottom-left corners of A and B after the next frame's layout.
    Vector2 a, b;
};

// Each case lets the row settle, makes one change and allows a single frame for the new layout. A
// child that leaves the row, switched off or taken out, keeps its last place, so A is still
// expected at (-195, 45) in those cases.
TEST(LayoutTest, LayoutGroupsFollowWhatChangesAfterTheyLaidOut) {
    // The row from the top left above: A at (-195, 45), B at (-85, 55) before each change.
    const ChangeCase cases[] = {
        {"children reordered",
         [](Scene&, RectTransform&, RectTransform&, RectTransform& b) { b.transform().SetAsFirstSibling(); },
         {-125, 45},
         {-195, 55}},
        {"a child switched off",
         [](Scene&, RectTransform&, RectTransform& a, RectTransform&) { a.sceneObject().SetActive(false); },
         {-195, 45},
         {-195, 55}},
        {"a child resized",
         [](Scene&, RectTransform&, RectTransform& a, RectTransform&) {
             // B starts after the wider A: -195 + 200 + 10 = 15.
             a.SetSizeDelta({200, 50});
         },
         {-195, 45},
         {15, 55}},
        {"the group resized",
         [](Scene&, RectTransform& parent, RectTransform&, RectTransform&) {
             parent.SetSizeDelta({600, 200});
         },
         {-295, 45},
         {-185, 55}},
        {"the spacing changed",
         [](Scene&, RectTransform& parent, RectTransform&, RectTransform&) {
             // A direct write to a public field, with no setter to report it, so the group has to
             // notice the new value by itself.
             parent.sceneObject().GetComponent<LayoutGroup>()->spacing = 30.0f;
         },
         {-195, 45},
         {-65, 55}},
        {"a child moved away",
         [](Scene&, RectTransform&, RectTransform& a, RectTransform&) {
             // The group owns its children's positions: this move is undone by the next layout.
             a.transform().SetLocalPosition({300, 300, 0});
         },
         {-195, 45},
         {-85, 55}},
        {"a child added in front",
         [](Scene& scene, RectTransform& parent, RectTransform&, RectTransform&) {
             // C takes 20 and a gap of 10, which shifts both others right by 30.
             Element(scene, "C", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20})
                 .transform()
                 .SetAsFirstSibling();
         },
         {-165, 45},
         {-55, 55}},
        {"a child taken out",
         [](Scene&, RectTransform&, RectTransform& a, RectTransform&) {
             // The row is centred on the origin, so the local position kept by false is the same
             // place in the world.
             a.transform().SetParent(nullptr, false);
         },
         {-195, 45},
         {-195, 55}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto& parent = Element(engine.scene(), "Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
        auto& group = parent.sceneObject().AddComponent<HorizontalLayoutGroup>();
        group.padding = Vector4(5.0f);
        group.spacing = 10.0f;
        auto& a = Element(engine.scene(), "A", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
        auto& b = Element(engine.scene(), "B", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 40},
                          {0, 0}, {0, 1});
        // Lets the first layout finish, so that the frame after the change tests the reaction to
        // it and not the initial placement.
        engine.AdvanceFrames(2);
        c.change(engine.scene(), parent, a, b);
        engine.AdvanceFrames(1);
        ExpectNear(Vector2(a.GetWorldCorners()[0]), c.a);
        ExpectNear(Vector2(b.GetWorldCorners()[0]), c.b);
    }
}

} // namespace
