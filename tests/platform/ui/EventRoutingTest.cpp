/*
 * Checks which object receives a pointer event, and what the canvases report for drawing and hit
 * testing. Many of the tests build a Fixture, send taps or single pointer steps through the
 * module's EventSystem, and compare a click counter and a shared log of "object:event" strings
 * with what they expect. The order in that log matters, since it shows both who got an event and
 * when. Later tests build their own scene to cover world canvases, which need a ray supplied by
 * the caller, and the change counter of CanvasGroup.
 */
#include "UITestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;
using namespace UITest;

namespace {

// Writes down every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Points at a log owned by the test and must be set before the first event, because Note
    // follows it without a check. Several recorders may share one log; the object's name in each
    // entry tells them apart.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(sceneObject().name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// A full-screen area behind a screen that holds a button in its middle.
struct Fixture {
    // The engine owns the scene, and the pointers below only refer to objects in it. The recorder
    // keeps the address of log and the click listener captures this, so a Fixture has to stay
    // where it was built and must not be copied or moved.
    Engine engine;
    std::vector<std::string> log;
    Canvas* canvas;
    Image* area;
    RectTransform* screen;
    CanvasGroup* group;
    Button* button;
    Image* buttonImage;
    int clicks = 0;

    Fixture() {
        Scene& s = engine.scene();
        canvas = &ScreenCanvas(s);
        auto& areaRect = Stretch(s, "Area", &canvas->transform());
        area = &areaRect.sceneObject().AddComponent<Image>();
        // An alpha of 0 makes the area invisible but leaves it a raycast target, as the routing
        // cases rely on.
        area->SetAlpha(0.0f);
        areaRect.sceneObject().AddComponent<Recorder>().log = &log;
        // Made after the area under the same parent, so it is drawn later and lies in front. It
        // has no graphic of its own, which is why a tap that misses the button can reach the area.
        screen = &Stretch(s, "Screen", &canvas->transform());
        group = &screen->sceneObject().AddComponent<CanvasGroup>();
        auto& b = Element(s, "Button", &screen->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
        buttonImage = &b.sceneObject().AddComponent<Image>();
        button = &b.sceneObject().AddComponent<Button>();
        button->onClick().AddListener([this] { ++clicks; });
        auto& label = Stretch(s, "Label", &b.transform());
        label.sceneObject().AddComponent<Text>().SetText("Play");
    }
    EventSystem& events() { return UIModule::Get().events(); }
};

// The middle of a 1080 × 1920 screen, which is also the middle of the fixture's button.
const Vector2 Centre{540, 960};

// The three flags are applied to a fresh Fixture before one tap at Centre. An empty expectedArea
// means the area behind must get no event at all, not merely no click.
struct RoutingCase {
    const char* name;
    bool buttonActive;
    bool groupBlocks;
    bool interactable;
    int expectedClicks;
    std::vector<std::string> expectedArea;
};

TEST(EventRoutingTest, ATapGoesToTheButtonInFrontOrToTheAreaBehind) {
    const RoutingCase cases[] = {
        {"button in front takes the tap", true, true, true, 1, {}},
        {"a button that is not interactable still takes it", true, true, false, 0, {}},
        {"inactive button", false, true, true, 0, {"Area:down", "Area:up", "Area:click"}},
        {"group lets pointers through", true, false, true, 0, {"Area:down", "Area:up", "Area:click"}},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case so that neither the log nor the click count carries over.
        Fixture f;
        f.button->sceneObject().SetActive(c.buttonActive);
        f.group->blocksRaycasts = c.groupBlocks;
        f.button->SetInteractable(c.interactable);
        f.events().Tap(Centre);
        EXPECT_EQ(f.clicks, c.expectedClicks);
        EXPECT_EQ(f.log, c.expectedArea);
    }
}

TEST(EventRoutingTest, TheTopmostTargetIsTheLastDrawnOnTheHighestCanvas) {
    Fixture f;
    // The label is drawn over the button and has no handler: the click goes up to the button.
    EXPECT_EQ(f.events().Raycast(Centre).object->name(), "Label");
    f.events().Tap(Centre);
    EXPECT_EQ(f.clicks, 1);

    // A second canvas with a higher order covers the first.
    Canvas& overlay = ScreenCanvas(f.engine.scene(), "Overlay", 5);
    auto& cover = Stretch(f.engine.scene(), "Cover", &overlay.transform());
    cover.sceneObject().AddComponent<Image>();
    cover.sceneObject().AddComponent<Recorder>().log = &f.log;
    f.events().Tap(Centre);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Cover:down", "Cover:up", "Cover:click"}));

    // Outside the button, and with the cover's image not a raycast target, the area gets it.
    cover.sceneObject().GetComponent<Image>()->SetRaycastTarget(false);
    f.log.clear();
    // The cover still spans this point too, so only its switched-off raycast flag lets the tap
    // through to the area.
    f.events().Tap({10, 10});
    EXPECT_EQ(f.log, (std::vector<std::string>{"Area:down", "Area:up", "Area:click"}));
}

TEST(EventRoutingTest, AnElementScaledToNothingIsNotHit) {
    Fixture f;
    // A scale of 0 leaves the rectangle without any extent, and the hit test has to cope with a
    // transform that can't be inverted. The tap must fall through to the area.
    f.button->transform().SetLocalScale(Vector3(0.0f));
    f.events().Tap(Centre);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.log.front(), "Area:down");
}

TEST(EventRoutingTest, ReleasingElsewhereIsNoClick) {
    Fixture f;
    f.events().PointerDown(Centre);
    // The release happens over the area, yet the log stays empty: the area was not pressed, so it
    // gets neither an up nor a click.
    f.events().PointerUp({10, 10});
    EXPECT_EQ(f.clicks, 0);
    EXPECT_TRUE(f.log.empty());
}

TEST(EventRoutingTest, DragsBeginPastTheThresholdAndEndOnRelease) {
    Fixture f;
    f.events().PointerDown({100, 100});
    // A move of 5 pixels logs nothing. The next one, 20 pixels from the press, logs both begin and
    // drag, and the third logs another drag.
    f.events().PointerMove({105, 100});
    f.events().PointerMove({120, 100});
    f.events().PointerMove({130, 110});
    f.events().PointerUp({130, 110});
    // The area handles both the press and the drag, so the release still clicks.
    EXPECT_EQ(f.log, (std::vector<std::string>{"Area:down", "Area:begin", "Area:drag", "Area:drag", "Area:up",
                                               "Area:click", "Area:end"}));
    // The pointer's data is gone once the release has been handled.
    const PointerEventData* none = f.events().PointerData();
    EXPECT_EQ(none, nullptr);
}

TEST(EventRoutingTest, AHandlerMayDestroyItselfDuringItsEvent) {
    Fixture f;
    // Runs after the fixture's own counting listener and destroys the button while its click is
    // still being delivered. From then on f.button dangles and must not be used.
    f.button->onClick().AddListener([&] { f.engine.scene().DestroyImmediate(f.button->sceneObject()); });
    f.events().Tap(Centre);
    EXPECT_EQ(f.clicks, 1);
    // With the button gone this tap lands on the area. The log holds only these three entries, so
    // the first tap left nothing there.
    f.events().Tap(Centre);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Area:down", "Area:up", "Area:click"}));
}

TEST(EventRoutingTest, DrawItemsCarryInheritedAlphaAndScreenCorners) {
    Fixture f;
    f.group->alpha = 0.5f;
    f.buttonImage->SetColor({1, 0, 0, 0.8f});
    std::vector<UIDrawItem> items;
    UIModule::Get().CollectDrawItems(*f.canvas, items);
    // The screen object has a group but no graphic and adds no item, while the area is listed in
    // spite of its alpha of 0.
    ASSERT_EQ(items.size(), 3u); // area, button, label
    EXPECT_EQ(items[0].graphic, f.area);
    const UIDrawItem& b = items[1];
    EXPECT_EQ(b.image, f.buttonImage);
    // The image's 0.8 times the group's 0.5 gives 0.4; groupAlpha carries the 0.5 alone.
    EXPECT_NEAR(b.color.a, 0.4f, 1e-6f);
    EXPECT_NEAR(b.groupAlpha, 0.5f, 1e-6f);
    // The button is 200 × 100 around (540, 960), so its left edge is at 540 - 100 = 440 and its
    // top edge at 960 + 50 = 1010. Corner 0 is the bottom left and corner 2 the top right.
    EXPECT_NEAR(b.corners[0].x, 440.0f, 1e-3f);
    EXPECT_NEAR(b.corners[2].y, 1010.0f, 1e-3f);
    ASSERT_NE(items[2].layout, nullptr);
    EXPECT_EQ(items[2].layout->LineTexts(), std::vector<std::string>{"Play"});

    // An ignoring group stops the product.
    auto& inner = f.button->sceneObject().AddComponent<CanvasGroup>();
    inner.alpha = 0.25f;
    inner.ignoreParentGroups = true;
    // 0.8 × 0.25 = 0.2. With the screen's group still counted it would be 0.1.
    EXPECT_NEAR(f.buttonImage->EffectiveColor().a, 0.2f, 1e-6f);
}

TEST(EventRoutingTest, ClickListenersTiedToAnOwnerStopWithIt) {
    Fixture f;
    auto& owner = f.engine.scene().CreateObject("Owner");
    int owned = 0;
    // Tied to owner, so destroying that object must remove this listener and leave the fixture's
    // own in place: two presses give owned 1 and clicks 2.
    f.button->onClick().AddListener(owner, [&] { ++owned; });
    f.button->Press();
    f.engine.scene().DestroyImmediate(owner);
    f.button->Press();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(f.clicks, 2);
    EXPECT_EQ(f.button->onClick().listenerCount(), 1u);
}

} // namespace

namespace {

TEST(EventRoutingTest, WorldCanvasesSitInTheSceneAndTakeRaysBehindTheScreen) {
    Engine engine;
    auto& pad = engine.scene().CreateHeld("Pad");
    pad.transform().SetPosition({0, 1, 5});
    // At 0.01 the 200 × 100 rectangle becomes 2 × 1 world units. Around (0, 1, 5) it spans x from
    // -1 to 1 and y from 0.5 to 1.5.
    pad.transform().SetLocalScale(Vector3(0.01f));
    auto& padRect = pad.AddComponent<RectTransform>();
    padRect.SetSizeDelta({200, 100});
    pad.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    engine.scene().Release(pad);
    auto& label = Stretch(engine.scene(), "Code", &pad.transform());
    label.sceneObject().AddComponent<Text>().SetText("1234");

    std::vector<UIDrawItem> items;
    UIModule::Get().CollectDrawItems(*pad.GetComponent<Canvas>(), items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].corners[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(items[0].corners[2].y, 1.5f, 1e-4f);
    EXPECT_NEAR(items[0].corners[2].z, 5.0f, 1e-4f);
    EXPECT_EQ(UIModule::Get().CanvasesInDrawOrder().front(), pad.GetComponent<Canvas>());

    EventSystem& events = UIModule::Get().events();
    // Without a camera ray, world canvases take no pointers.
    EXPECT_FALSE(events.Raycast({540, 960}).isValid());
    // Maps the screen to parallel rays along +z, with x from -1 to 1 and y from 0 to 2. Pixel
    // (810, 960) gives an origin of (0.5, 1, 0), which meets the pad at (0.5, 1, 5).
    events.SetWorldRay([](const Vector2& screen) -> std::optional<Ray> {
        return Ray({(screen.x - 540.0f) / 540.0f, 1.0f + (screen.y - 960.0f) / 960.0f, 0.0f}, {0, 0, 1});
    });
    const RaycastResult hit = events.Raycast({540 + 270, 960});
    ASSERT_TRUE(hit.isValid());
    EXPECT_EQ(hit.object->name(), "Code");
    EXPECT_NEAR(hit.worldPosition.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.worldPosition.z, 5.0f, 1e-4f);
    // x = 1350 maps to 1.5, beyond the pad's right edge at 1.
    EXPECT_FALSE(events.Raycast({540 + 540 * 1.5f, 960}).isValid());

    // A screen canvas covering the point comes first.
    Canvas& overlay = ScreenCanvas(engine.scene());
    Stretch(engine.scene(), "Cover", &overlay.transform()).sceneObject().AddComponent<Image>();
    EXPECT_EQ(events.Raycast({540 + 270, 960}).object->name(), "Cover");
}

} // namespace

namespace {

// Callers keep the groups above an object while the count stays, so every way a group comes
// or goes must move it.
TEST(EventRoutingTest, TheGroupCountMovesWithEveryGroupMadeCopiedOrDestroyed) {
    Engine engine;
    Scene& scene = engine.scene();
    SceneObject& screen = scene.CreateObject("Screen");
    SceneObject& button = scene.CreateObject("Button", &screen.transform());
    uint64_t count = CanvasGroup::Changes();
    // Tells whether the counter differs from the last call and takes the new value as the base, so
    // each check covers only the steps since the one before.
    auto moved = [&] {
        const uint64_t now = CanvasGroup::Changes();
        const bool changed = now != count;
        count = now;
        return changed;
    };
    CanvasGroup& group = screen.AddComponent<CanvasGroup>();
    EXPECT_TRUE(moved()) << "added";
    button.transform().SetParent(nullptr);
    EXPECT_FALSE(moved()) << "a parent change is the scene's to count";
    SceneObject& copy = scene.Instantiate(screen);
    EXPECT_TRUE(moved()) << "copied";
    scene.Destroy(group);
    // Destroy does not have to take effect at once, so a frame is run before the counter is read.
    // DestroyImmediate below needs none.
    engine.AdvanceFrames(1);
    EXPECT_TRUE(moved()) << "component destroyed";
    scene.DestroyImmediate(copy);
    EXPECT_TRUE(moved()) << "its object destroyed";
}

} // namespace
