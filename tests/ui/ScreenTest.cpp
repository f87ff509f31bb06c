/*
 * Drives screens through a UI state system on a simulated clock and checks where their content
 * sits, what opens or closes, and whether a tap gets past a backdrop. A test creates its states
 * and screens, runs one frame so that they settle in the closed position, then calls ChangeState
 * and either inspects the result at once or advances the engine first. Screens that need extra
 * children are made held and released when complete. Assertions placed directly after ChangeState,
 * with no frame between, are deliberate: they pin down what has to happen inside the call itself.
 */
#include "ScreenFixture.h"
#include "ui/UIMenuBehaviourFader.h"

#include <gtest/gtest.h>

using namespace UITest;
using Platform::Vector3;

namespace {

void ExpectAt(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct PointCase {
    ScreenTransition transition;
    // Expected twice: as the point the screen computes and as the place its content really has.
    Vector3 inactive;
};

TEST(ScreenTest, ClosedScreensHideTheirContentOneUnitBeyondTheEdge) {
    // 1081 is a width of 1080 plus one unit and 1921 a height of 1920 plus one. The kinds that
    // don't slide park their content at x = -2048 instead. The value 9, cast rather than named,
    // expects the origin.
    const PointCase cases[] = {
        {ScreenTransition::FromLeft, {-1081, 0, 0}},   {ScreenTransition::FromRight, {1081, 0, 0}},
        {ScreenTransition::FromBottom, {0, -1921, 0}}, {ScreenTransition::FromTop, {0, 1921, 0}},
        {ScreenTransition::Dissolve, {-2048, 0, 0}},   {ScreenTransition::Scale, {-2048, 0, 0}},
        {ScreenTransition::Fade, {-2048, 0, 0}},       {static_cast<ScreenTransition>(9), {0, 0, 0}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.transition));
        ScreenFixture f;
        UIBehaviour& screen = f.MakeScreen("Screen", {f.State("A")}, c.transition);
        // State A exists but is not requested, so after this frame the screen is still closed.
        f.Frames(1);
        ExpectAt(screen.inactivePoint(), c.inactive);
        ExpectAt(screen.content()->transform().localPosition(), c.inactive);
    }
}

TEST(ScreenTest, ScreensOpenForTheirStatesAndPopUpsLeaveTheOthersAlone) {
    ScreenFixture f;
    UIState *a = f.State("A"), *b = f.State("B"), *c = f.State("C"), *p = f.State("P", true);
    UIBehaviour& main = f.HeldScreen("Main", {a, b}, ScreenTransition::Fade);
    // Inactive when the screen is enabled, and still told.
    auto& hidden = f.engine.scene().CreateObject("Hidden", &main.transform());
    hidden.SetActive(false);
    auto& notified = hidden.AddComponent<Notified>();
    // The release comes after Hidden has its component, so both are in the hierarchy when the
    // screen is enabled.
    f.engine.scene().Release(main.sceneObject());
    UIBehaviour& other = f.MakeScreen("Other", {c}, ScreenTransition::Fade);
    UIBehaviour& popup = f.MakeScreen("Popup", {p}, ScreenTransition::Fade);
    f.Frames(1);

    // The expectations after one request. The two counters are running totals over the whole
    // table, and "-" means that the screen has no current state.
    struct Step {
        UIState* request;
        bool main, other, popup;
        const char* mainState;
        int activated, deactivated;
    };
    // The rows share one system and depend on their order. C is requested twice because the first
    // request after the pop-up is spent on returning to B; the second one opens Other.
    const Step steps[] = {
        {a, true, false, false, "A", 1, 0},
        // Already open: neither opened again nor moved to B.
        {b, true, false, false, "A", 1, 0},
        {p, true, false, true, "A", 1, 0},
        // Returns to B, which closes the pop-up's screen and leaves Main as it is.
        {c, true, false, false, "A", 1, 0},
        {c, false, true, false, "-", 1, 1},
        {b, true, false, false, "B", 2, 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        f.system.ChangeState(s.request);
        EXPECT_EQ(main.isOpen(), s.main);
        EXPECT_EQ(other.isOpen(), s.other);
        EXPECT_EQ(popup.isOpen(), s.popup);
        // Main keeps the state it was opened with: it still says A while the system is at B, and
        // says B only after it has closed and opened again.
        EXPECT_EQ(main.currentState() ? main.currentState()->name() : "-", s.mainState);
        EXPECT_EQ(notified.activated, s.activated);
        EXPECT_EQ(notified.deactivated, s.deactivated);
    }
}

TEST(ScreenTest, FadeScreensMoveInTheFrameOfTheChangeAndSlidesTakeTheirTime) {
    ScreenFixture f;
    UIState *a = f.State("A"), *b = f.State("B");
    UIBehaviour& fade = f.MakeScreen("Fade", {a}, ScreenTransition::Fade);
    UIBehaviour& slide = f.MakeScreen("Slide", {a}, ScreenTransition::FromLeft, 0.3f);
    int opened = 0;
    fade.onOpen += Norvane::Action<>::Of([&] { ++opened; });
    f.Frames(1);

    // No frame runs before the next three checks: the fade screen must be in place and have raised
    // onOpen by the time the call returns, while the slide has not yet left its start.
    f.system.ChangeState(a);
    EXPECT_EQ(opened, 1);
    ExpectAt(fade.content()->transform().localPosition(), {0, 0, 0});
    ExpectAt(slide.content()->transform().localPosition(), {-1081, 0, 0});
    f.engine.Advance(0.15f);
    // 0.15 s is half of the 0.3 s slide, so half of -1081 is left: -540.5. The tolerance of one
    // unit allows for the position being sampled at frame steps.
    ExpectAt(slide.content()->transform().localPosition(), {-540.5f, 0, 0}, 1.0f);
    // 0.15 + 0.2 = 0.35 s, past the end of the slide.
    f.engine.Advance(0.2f);
    ExpectAt(slide.content()->transform().localPosition(), {0, 0, 0});

    f.system.ChangeState(b);
    ExpectAt(fade.content()->transform().localPosition(), {-2048, 0, 0});
    EXPECT_FALSE(fade.isOpen());
}

TEST(ScreenTest, DissolveFadesTheGroupAndScaleScalesTheContent) {
    ScreenFixture f;
    UIState *a = f.State("A"), *b = f.State("B");
    UIBehaviour& dissolve = f.MakeScreen("Dissolve", {a}, ScreenTransition::Dissolve, 0.2f);
    UIBehaviour& scale = f.MakeScreen("Scale", {a}, ScreenTransition::Scale, 0.2f);
    auto* group = dissolve.GetComponent<Platform::CanvasGroup>();
    // Made transparent first, so that opening has the full range from 0 to 1 to cover.
    group->alpha = 0.0f;
    f.Frames(1);
    // Set after the first frame and before the change, so the growth starts from nothing.
    scale.content()->transform().SetLocalScale(Vector3(0.0f));

    f.system.ChangeState(a);
    f.engine.Advance(0.1f);
    // Halfway through 0.2 s, with a margin of 0.05 for the frame steps.
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    f.engine.Advance(0.15f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    ExpectAt(scale.content()->transform().localScale(), {1, 1, 1});
    ExpectAt(dissolve.content()->transform().localPosition(), {0, 0, 0});

    f.system.ChangeState(b);
    f.engine.Advance(0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    ExpectAt(scale.content()->transform().localScale(), {0, 0, 0});
    // Once shrunk, the content is also parked at the hidden point.
    ExpectAt(scale.content()->transform().localPosition(), {-2048, 0, 0});
}

TEST(ScreenTest, PopInElementsStartOneAfterAnotherAndOvershoot) {
    ScreenFixture f;
    UIState* a = f.State("A");
    // Held until the three items are under its content, since they must be there when the screen
    // is enabled.
    UIBehaviour& screen = f.HeldScreen("Screen", {a}, ScreenTransition::Fade, 0.3f);
    Platform::Transform& content = *screen.transform().Find("Content");
    std::vector<Platform::Transform*> items;
    for (int i = 0; i < 3; ++i) {
        auto& o = f.engine.scene().CreateObject("Item" + std::to_string(i), &content);
        o.AddComponent<UIAnimateable>();
        items.push_back(&o.transform());
    }
    f.engine.scene().Release(screen.sceneObject());
    f.Frames(1);

    f.system.ChangeState(a);
    for (auto* t : items)
        EXPECT_EQ(t->localScale(), Vector3(0.0f));
    // Frames of 1/60 s: the starts at 0, 0.025 and 0.05 s fall in frames 1, 2 and 4.
    const std::vector<std::vector<bool>> growing = {
        {true, false, false}, {true, true, false}, {true, true, false}, {true, true, true}};
    float peak = 0.0f;
    // Frame 3 ends at 3/60 = 0.05 s, the very moment the third item is due, and it is still
    // expected at zero there. Frame 4 is the first to show it growing.
    for (size_t frame = 0; frame < growing.size(); ++frame) {
        f.Frames(1);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->localScale().x > 0.0f, growing[frame][i])
                << "frame " << frame + 1 << " item " << i;
    }
    // Together with the four frames above this makes 24 frames, or 0.4 s, so the samples cover the
    // rest of the first item's growth, including the stretch where it is larger than its final
    // size.
    for (int frame = 0; frame < 20; ++frame) {
        f.Frames(1);
        peak = std::max(peak, items[0]->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    // Each grows for 0.3 s: the last ends 0.35 s after the change.
    f.engine.Advance(0.02f);
    // The overshoot must settle on exactly full size.
    for (auto* t : items)
        EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

// A screen with a full-screen backdrop behind its content, over the tap area.
struct Backdrop {
    // Declared first because the initialisers of a and b call into it.
    ScreenFixture f;
    UIState* a = f.State("A");
    UIState* b = f.State("B");
    // This and image are set by Build, which has to run before they are used.
    UIBehaviour* screen;
    Platform::Image* image;

    // Makes the backdrop with the given fader on it and returns that fader. The image starts
    // transparent and ignoring raycasts, so a tap that is blocked later is blocked by the fader's
    // doing.
    template <class Fader> Fader& Build() {
        screen = &f.HeldScreen("Menu", {a}, ScreenTransition::Fade);
        auto& o = f.StretchedChild("Backdrop", screen->transform());
        // Earlier siblings are drawn first, which puts the backdrop behind the content.
        o.transform().SetAsFirstSibling();
        image = &o.AddComponent<Platform::Image>();
        image->SetColor({0, 0, 0, 0});
        image->SetRaycastTarget(false);
        Fader& fader = o.AddComponent<Fader>();
        f.engine.scene().Release(screen->sceneObject());
        f.Frames(1);
        return fader;
    }
    // Taps the middle of the canvas and returns how many presses the area behind received: 1 when
    // the tap came through, 0 when it was blocked. Taking the difference lets a test call it
    // repeatedly.
    int TapsBehind() {
        const int before = f.area->downs;
        f.events().Tap({540, 960});
        return f.area->downs - before;
    }
};

TEST(ScreenTest, TheMenuBackdropBlocksTapsUntilItHasFadedOut) {
    Backdrop d;
    d.Build<UIMenuBehaviourFader>();
    EXPECT_EQ(d.TapsBehind(), 1);
    d.f.system.ChangeState(d.a);
    // Blocking starts with the change itself, while the image is still transparent.
    EXPECT_EQ(d.TapsBehind(), 0);
    d.f.engine.Advance(0.4f);
    EXPECT_NEAR(d.image->alpha(), 0.5f, 1e-4f);

    d.f.system.ChangeState(d.b);
    d.f.engine.Advance(0.3f);
    // 0.3 s into the fade-out the backdrop still blocks; 0.05 s later it has let go.
    EXPECT_EQ(d.TapsBehind(), 0);
    d.f.engine.Advance(0.05f);
    EXPECT_EQ(d.TapsBehind(), 1);
    EXPECT_FLOAT_EQ(d.image->alpha(), 0.0f);
}

TEST(ScreenTest, AMenuReopenedDuringItsFadeOutKeepsBlockingTaps) {
    Backdrop d;
    d.Build<UIMenuBehaviourFader>();
    d.f.system.ChangeState(d.a);
    d.f.engine.Advance(0.4f);
    d.f.system.ChangeState(d.b);
    // Reopened 0.1 s into the fade-out, before it could finish. The end of that abandoned fade-out
    // must not switch blocking off under the open menu.
    d.f.engine.Advance(0.1f);
    d.f.system.ChangeState(d.a);
    d.f.engine.Advance(0.5f); // past the end of the first fade-out
    EXPECT_EQ(d.TapsBehind(), 0);
    EXPECT_NEAR(d.image->alpha(), 0.5f, 1e-4f);
}

TEST(ScreenTest, TheScreenFaderLetsTapsThroughAtOnce) {
    Backdrop d;
    d.Build<UIBehaviour_Fader>();
    d.f.system.ChangeState(d.a);
    EXPECT_EQ(d.TapsBehind(), 0);
    d.f.engine.Advance(0.4f);
    EXPECT_NEAR(d.image->alpha(), 0.5f, 1e-4f);
    d.f.system.ChangeState(d.b);
    // Here the tap passes in the same call that closes the screen, although the image still has
    // its fade-out ahead of it. The menu fader above holds taps back until the end.
    EXPECT_EQ(d.TapsBehind(), 1);
    d.f.engine.Advance(0.4f);
    EXPECT_FLOAT_EQ(d.image->alpha(), 0.0f);
}

} // namespace
