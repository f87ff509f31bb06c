/*
 * Checks the rectangle and text helpers against a small scene: a 200 x 100 panel with one
 * off-centre child. The expected numbers follow from the child's size, its pivot and its parent's
 * size, so changing the fixture changes most of them. The text test adds a label of its own and
 * compares the helpers with the lines the layout engine produces.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "utility/RectTransformExtensions.h"
#include "utility/UITextExtensions.h"

#include <gtest/gtest.h>

using namespace Norvane::Systems::Utility;
using namespace Platform;

namespace {

// GoogleTest builds a new fixture for each test, so edits to the rectangles do not leak between
// tests. The members initialise in declaration order, and that order matters: the scene comes from
// the engine, and the child is created under the parent.
class Layout : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
    RectTransform& parent = Element("Panel", nullptr, {200, 100}, {0, 0}, {0.5f, 0.5f});
    // 40 x 20 with its pivot a quarter in from the left, 10 right of and 5 above the centre.
    RectTransform& child = Element("Child", &parent, {40, 20}, {10, 5}, {0.25f, 0.5f});

    // A null parent creates the object at the top of the scene. The returned reference is to a
    // component held by the scene, not by the caller.
    RectTransform& Element(const char* name, RectTransform* under, Vector2 size, Vector2 anchored,
                           Vector2 pivot) {
        auto& r =
            scene.CreateObject(name, under ? &under->transform() : nullptr).AddComponent<RectTransform>();
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(anchored);
        return r;
    }
};

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

TEST_F(Layout, SizesGrowAboutThePivot) {
    EXPECT_EQ(GetSize(child), Vector2(40, 20));
    EXPECT_EQ(GetWidth(child), 40.0f);
    EXPECT_EQ(GetHeight(child), 20.0f);
    // The pivot stays at (10, 5) and the edges move around it: a quarter of 60 is 15 to the left
    // and half of 30 is 15 down, which gives the bottom-left edge below.
    SetSize(child, {60, 30});
    ExpectNear(GetSize(child), {60, 30}, "size");
    ExpectNear(child.anchoredPosition(), {10, 5}, "the pivot stays");
    ExpectNear(child.offsetMin(), {10 - 15, 5 - 15}, "bottom-left edge");
    SetWidth(child, 80);
    ExpectNear(GetSize(child), {80, 30}, "width");
    SetHeight(child, 8);
    ExpectNear(GetSize(child), {80, 8}, "height");

    // A stretched rectangle resizes through its offsets too.
    RectTransform& stretched = Element("Stretched", &parent, {0, 0}, {0, 0}, {0.5f, 0.5f});
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    // With anchors on the parent's corners the rectangle starts from the parent's 200 x 100, so
    // its offsets have to take away 100 and 50 to reach this size.
    SetSize(stretched, {100, 50});
    ExpectNear(GetSize(stretched), {100, 50}, "stretched");
}

TEST_F(Layout, AnchorToCornersKeepsTheRectangleWhereItIs) {
    // The world corners are recorded first, since the anchors and offsets are both about to change
    // while the visible rectangle must not.
    const auto before = child.GetWorldCorners();
    AnchorToCorners(&child);
    const auto after = child.GetWorldCorners();
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(Vector2(after[i]), Vector2(before[i]), "corner");
    // Anchors that sit on the rectangle's own corners leave no distance for the offsets to cover.
    ExpectNear(child.offsetMin(), {0, 0}, "offsetMin");
    ExpectNear(child.offsetMax(), {0, 0}, "offsetMax");
    // The child spans x 0..40 and y -5..15 around the parent's centre, in a 200 x 100 parent.
    ExpectNear(child.anchorMin(), {0.5f, 0.45f}, "anchorMin");
    // The upper corner lies 40 right of and 15 above the centre: 0.5 + 40 / 200 = 0.7 and 0.5 + 15
    // / 100 = 0.65.
    ExpectNear(child.anchorMax(), {0.7f, 0.65f}, "anchorMax");

    // The panel has no rectangle above it to measure against, so the call leaves its anchors
    // alone; only a null argument is an error.
    const Vector2 rootAnchor = parent.anchorMin();
    AnchorToCorners(&parent);
    EXPECT_EQ(parent.anchorMin(), rootAnchor);
    try {
        AnchorToCorners(nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("transform"), std::string::npos);
    }
}

TEST_F(Layout, AnchorInPivot) {
    struct Case {
        Vector2 anchored;
        Vector2 parentSize;
        Vector2 anchor;
    };
    // Each axis is decided separately: a position of zero or more gives 0.5 and a negative one
    // gives 0. In the third case the parent is only 0.5 wide, and x comes out as 0.5 although the
    // position is -10.
    const Case cases[] = {
        {{10, 5}, {200, 100}, {0.5f, 0.5f}},
        {{-10, 5}, {200, 100}, {0.0f, 0.5f}},
        {{-10, -5}, {0.5f, 100}, {0.5f, 0.0f}},
        {{0, 0}, {200, 100}, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        // The child is reused, so the anchors from the previous case are still set here; parent
        // size and position are renewed before each call.
        parent.SetSizeDelta(c.parentSize);
        child.SetAnchoredPosition(c.anchored);
        AnchorInPivot(child);
        EXPECT_EQ(child.anchorMin(), c.anchor) << c.anchored.x << ", " << c.anchored.y;
        EXPECT_EQ(child.anchorMax(), c.anchor);
    }
    SetPivotAndAnchors(child, {0, 1});
    EXPECT_EQ(child.pivot(), Vector2(0, 1));
    EXPECT_EQ(child.anchorMin(), Vector2(0, 1));
    EXPECT_EQ(child.anchorMax(), Vector2(0, 1));
}

TEST_F(Layout, CornerPlacements) {
    child.transform().SetLocalPosition({0, 0, 3});
    using Setter = void (*)(RectTransform&, Vector2);
    // Putting a corner at the origin moves the pivot by its distance from that corner. The child
    // is 40 x 20 with pivot (0.25, 0.5), so the pivot is 10 from the left, 30 from the right and
    // 10 from top and bottom. The z of 3 must survive.
    const std::pair<Setter, Vector3> cases[] = {
        {&SetBottomLeftPosition, {10, 10, 3}},
        {&SetTopLeftPosition, {10, -10, 3}},
        {&SetBottomRightPosition, {-30, 10, 3}},
        {&SetRightTopPosition, {-30, -10, 3}},
    };
    for (const auto& [set, expected] : cases) {
        set(child, {0, 0});
        EXPECT_EQ(child.transform().localPosition(), expected);
    }
}

TEST_F(Layout, TextByLaidOutLines) {
    const std::unique_ptr<Font> font = Fonts::FixedWidth();
    RectTransform& box = Element("Label", &parent, {35, 1000}, {0, 0}, {0.5f, 0.5f});
    Text& text = box.sceneObject().AddComponent<Text>();
    text.SetFont(font.get());
    text.SetFontSize(10);
    text.SetText("aaa bbb ccc");
    // "aaa bbb" fits the width of 35 but the third word does not. The space at the break stays at
    // the end of the first line.
    EXPECT_EQ(GetLinesData(text), (std::vector<std::string>{"aaa bbb ", "ccc"}));
    // Words are reversed within each laid-out line, and the lines are joined with a newline. The
    // trailing space in "aaa bbb " counts as an empty last word, so it ends up in front.
    Arabicize(text);
    EXPECT_EQ(text.text(), " bbb aaa\nccc");

    text.SetText("");
    // For empty text the expected count is taken from the layout itself, so the test does not fix
    // how many lines that is.
    EXPECT_EQ(GetLinesData(text).size(), text.layout().lines.size());
}

} // namespace
