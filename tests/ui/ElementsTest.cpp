/*
 * Checks the generic pop-up, the delayed state change and the button that raises a channel, built
 * in code and not from content. The pop-up tests send a title, a text and buttons through the
 * pop-up event, then press buttons whose actions raise the close event; the state and screen from
 * before must come back. The delay test plays small schedules of raises and stops frame by frame.
 * The components under test are created held, set up and then released, so they go live with their
 * parts in place.
 */
#include "ScreenFixture.h"
#include "core/PopupEvent.h"
#include "core/SimpleEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "ui/ChangeUIStateOnEvent.h"
#include "ui/StateButtons.h"
#include "ui/UIBehaviour_Generic.h"

#include <gtest/gtest.h>
#include <optional>

using namespace UITest;
using Norvane::Action;
using Norvane::Game::UI::ChangeUIStateOnEvent;
using Norvane::Game::UI::SimpleEventButton;
using Norvane::Systems::Core::PopupEvent;
using Norvane::Systems::Core::Events::SimpleEvent;

namespace {

// Adds two screens to the base: Main, shown for state A, and a pop-up screen for P, which is
// marked as a pop-up state. The initialisers may call State() because the base class is fully
// constructed before them.
struct PopupFixture : ScreenFixture {
    UIState* a = State("A");
    UIState* p = State("P", true);
    PopupEvent popupEvent;
    SimpleEvent closeEvent;
    UIBehaviour* main;
    UIBehaviour_Generic* popup;
    Platform::Button* templateButton;
    Platform::Text* templateLabel;

    PopupFixture() {
        main = &MakeScreen("Main", {a}, ScreenTransition::Fade);
        // Held, and not made with MakeScreen, because SetParts has to run before the release.
        popup = &HeldScreen<UIBehaviour_Generic>("Popup", {p}, ScreenTransition::Fade);
        Platform::Transform& content = *popup->transform().Find("Content");
        auto& title = StretchedChild("Title", content).AddComponent<Platform::Text>();
        auto& description = StretchedChild("Description", content).AddComponent<Platform::Text>();
        auto& row = StretchedChild("Buttons", content);
        row.AddComponent<Platform::HorizontalLayoutGroup>().spacing = 20.0f;
        auto& b = StretchedChild("Button", row.transform());
        auto* rect = b.GetComponent<Platform::RectTransform>();
        // Undoes the stretching: with both anchors at the centre, the size delta is the button's
        // real size, 200 × 80.
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({200, 80});
        b.AddComponent<Platform::Image>();
        templateButton = &b.AddComponent<Platform::Button>();
        templateLabel = &StretchedChild("Label", b.transform()).AddComponent<Platform::Text>();
        templateLabel->SetText("Template");
        // The template stays inactive as the row's first child; the buttons of an opened pop-up
        // come after it.
        b.SetActive(false);
        UIBehaviour_Generic::Parts parts;
        parts.popupEvent = &popupEvent;
        parts.popupCloseEvent = &closeEvent;
        parts.system = &system;
        parts.state = p;
        parts.title = &title;
        parts.description = &description;
        parts.button = templateButton;
        popup->SetParts(parts);
        engine.scene().Release(popup->sceneObject());
        Frames(1);
    }
};

TEST(ElementsTest, ThePopUpShowsOverTheScreenAndClosingRestoresTheStateAndRemovesItsButtons) {
    PopupFixture f;
    f.system.ChangeState(f.a);
    int yes = 0;
    f.popupEvent.Invoke("Title", "Text",
                        {GenericButton("Yes", Action<>::Of([&] { ++yes; })),
                         GenericButton("No", Action<>::Of([&] { f.closeEvent.Invoke(); }))});
    EXPECT_TRUE(f.popup->isOpen());
    EXPECT_TRUE(f.main->isOpen());
    EXPECT_EQ(f.system.CurrentState.Get(), f.p);
    ASSERT_EQ(f.popup->buttons().size(), 2u);
    // The row counts the inactive template as child 0, so two buttons make three children, and Yes
    // is child 1.
    Platform::Transform& row = *f.templateButton->transform().parent();
    ASSERT_EQ(row.childCount(), 3);
    EXPECT_EQ(row.GetChild(1)->sceneObject().GetComponentInChildren<Platform::Text>()->text(), "Yes");
    EXPECT_EQ(row.GetChild(2)->sceneObject().GetComponentInChildren<Platform::Text>()->text(), "No");
    EXPECT_TRUE(row.GetChild(2)->sceneObject().activeSelf());

    // Laid out in a row before the frame is drawn.
    f.Frames(1);
    // The button width of 200 plus the spacing of 20 gives a step of 220.
    EXPECT_FLOAT_EQ(row.GetChild(2)->position().x - row.GetChild(1)->position().x, 220.0f);

    // Yes only runs its own action; the pop-up stays open until a button raises the close event.
    f.popup->buttons()[0]->Press();
    EXPECT_EQ(yes, 1);
    f.popup->buttons()[1]->Press();
    EXPECT_FALSE(f.popup->isOpen());
    EXPECT_TRUE(f.main->isOpen());
    EXPECT_EQ(f.system.CurrentState.Get(), f.a);
    // The list is empty at once, but the row is checked only after a frame, when just the template
    // is left in it.
    EXPECT_TRUE(f.popup->buttons().empty());
    f.Frames(1);
    EXPECT_EQ(row.childCount(), 1);
    EXPECT_FALSE(f.templateButton->sceneObject().activeSelf());
    EXPECT_EQ(f.templateLabel->text(), "Template");
}

// As the player sees it: after closing, the screen that was there before the pop-up is back,
// and a tap in the middle reaches what lies behind, not a pop-up that stayed.
TEST(ElementsTest, ClosingThePopUpAlwaysLeavesWhatWasThereBefore) {
    // menuFirst tells whether state A is current before the pop-up; opens is how often the pop-up
    // event is raised before the single close.
    struct Case {
        const char* name;
        bool menuFirst;
        int opens;
    } cases[] = {
        {"opened twice over the screen", true, 2},
        {"opened three times over the screen", true, 3},
        {"opened with no state before it", false, 1},
        {"opened twice with no state before it", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupFixture f;
        if (c.menuFirst) f.system.ChangeState(f.a);
        for (int i = 0; i < c.opens; ++i)
            f.popupEvent.Invoke("Title", "Text",
                                {GenericButton("Close", Action<>::Of([&] { f.closeEvent.Invoke(); }))});
        f.Frames(1);
        ASSERT_TRUE(f.popup->isOpen());
        // Each raise adds its button to those already there, so three opens leave three buttons,
        // and one press of the last must close the pop-up for good.
        ASSERT_EQ(f.popup->buttons().size(), static_cast<size_t>(c.opens));
        f.popup->buttons().back()->Press();
        // 0.5 s outlasts the default transition of 0.3 s, so the fade is over before the checks.
        f.engine.Advance(0.5f);
        EXPECT_FALSE(f.popup->isOpen());
        EXPECT_EQ(f.main->isOpen(), c.menuFirst);
        // A repeated open must not take P for the state to return to: two opens over A still lead
        // back to A, and with no state before them back to null.
        EXPECT_EQ(f.system.CurrentState.Get(), c.menuFirst ? f.a : nullptr);
        // The area behind the screens keeps a running count, so the check compares with the count
        // before the tap: one more means that nothing left of the pop-up covers the middle.
        const int before = f.area->downs;
        f.events().Tap({540, 960});
        EXPECT_EQ(f.area->downs, before + 1);
        // And the next screen opens as asked.
        f.system.ChangeState(f.a);
        EXPECT_TRUE(f.main->isOpen());
    }
}

TEST(ElementsTest, ThePopUpTestEntriesOpenWithOneCloseButton) {
    PopupFixture f;
    f.system.ChangeState(f.a);
    f.popup->TestLong();
    ASSERT_EQ(f.popup->buttons().size(), 1u);
    EXPECT_EQ(f.popup->buttons()[0]->GetComponentInChildren<Platform::Text>()->text(), "Close");
    f.popup->buttons()[0]->Press();
    EXPECT_EQ(f.system.CurrentState.Get(), f.a);
    EXPECT_FALSE(f.popup->isOpen());
}

// One schedule, in seconds from the first frame. An empty destroyAt means the object lives to the
// end. expectedChanges counts applied changes, so the same state applied twice counts as 2.
struct DelayCase {
    const char* name;
    std::vector<float> raises;
    std::vector<float> stops;
    std::optional<float> destroyAt;
    int expectedChanges;
};

TEST(ElementsTest, ChangeUIStateOnEventAppliesAfterItsDelayUnlessStopped) {
    const DelayCase cases[] = {
        {"applied after the delay", {0.0f}, {}, {}, 1},
        {"a stop within the delay prevents it", {0.0f}, {0.2f}, {}, 0},
        {"a stop after the change has no effect", {0.0f}, {0.7f}, {}, 1},
        {"two raises within the delay apply twice", {0.0f, 0.2f}, {}, {}, 2},
        {"a stop cancels only the last pending change", {0.0f, 0.2f}, {0.3f}, {}, 1},
        {"skipped once its object is destroyed", {0.0f}, {}, 0.2f, 0},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture f;
        SimpleEvent raise, stop;
        UIState* a = f.State("A");
        int changes = 0;
        f.system.onStateChanged += Action<UIState*>::Of([&](UIState*) { ++changes; });
        auto& o = f.engine.scene().CreateHeld("Changer");
        o.AddComponent<ChangeUIStateOnEvent>().Setup(&raise, a, 0.5f, &stop);
        f.engine.scene().Release(o);
        // 91 frames cover about 1.5 s, well past the latest due time of 0.7 s, which comes from a
        // raise at 0.2 s and the delay of 0.5 s.
        for (int frame = 0; frame <= 90; ++frame) {
            // A scheduled time fires in the one frame whose span holds it. The tolerance of 1e-4
            // settles times on a border: 0.2 s is the start of frame 12 and fires there, even if
            // rounding puts that start slightly above it.
            const float now = static_cast<float>(frame) / 60.0f;
            const float next = static_cast<float>(frame + 1) / 60.0f;
            for (float t : c.raises)
                if (t >= now - 1e-4f && t < next - 1e-4f) raise.Invoke();
            for (float t : c.stops)
                if (t >= now - 1e-4f && t < next - 1e-4f) stop.Invoke();
            if (c.destroyAt && *c.destroyAt >= now - 1e-4f && *c.destroyAt < next - 1e-4f)
                f.engine.scene().Destroy(o);
            // Frame 20 is at 0.33 s, before the earliest due time of 0.5 s.
            if (frame == 20) {
                EXPECT_EQ(changes, 0); // nothing before the delay
            }
            f.Frames(1);
        }
        // In the fifth case the raises fall due at 0.5 s and 0.7 s; the stop at 0.3 s cancels the
        // later one, which leaves 1.
        EXPECT_EQ(changes, c.expectedChanges);
    }
}

TEST(ElementsTest, ASimpleEventButtonRaisesItsChannelOncePerClickWhileEnabled) {
    ScreenFixture f;
    SimpleEvent channel;
    int raised = 0;
    channel.Subscribe(Action<>::Of([&] { ++raised; }));
    // Created after the area, so it lies in front of it and gets the tap at the centre.
    auto& o = f.StretchedChild("Start", f.canvas->transform(), true);
    o.AddComponent<Platform::Image>();
    o.AddComponent<Platform::Button>();
    auto& button = o.AddComponent<SimpleEventButton>();
    // Only the channel is set here; the clicks come from the Button on the same object.
    button.SetEvent(&channel);
    f.engine.scene().Release(o);

    f.events().Tap({540, 960});
    EXPECT_EQ(raised, 1);
    f.events().Tap({540, 960});
    EXPECT_EQ(raised, 2);
    // Disables only this component, not the Button beside it. Enabled again, it must raise once
    // per tap, so the count goes from 2 to 3; a doubled subscription would give 4.
    button.SetEnabled(false);
    f.events().Tap({540, 960});
    EXPECT_EQ(raised, 2);
    button.SetEnabled(true);
    f.events().Tap({540, 960});
    EXPECT_EQ(raised, 3);
}

} // namespace
