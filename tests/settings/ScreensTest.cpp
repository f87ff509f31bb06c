// The settings screen's controls and the pause menu, built from content as the game has them.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"

#include <gtest/gtest.h>

using namespace Platform;
using Norvane::Systems::Core::Events::SimpleEvent;
using Norvane::Systems::Core::ReactiveVariables::BoolVariable;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;
using Norvane::Systems::UI::UIState;
using Norvane::Systems::UI::UISystem;

namespace {

// The volume starts at 1, the top of its range, and the flashes start off. The tests count on
// both. "@" refers to another asset in this list by name.
constexpr const char* Assets = R"({ "assets": [
  { "type": "FloatVariable", "name": "Volume", "val": 1 },
  { "type": "BoolVariable", "name": "Flashes", "val": false },
  { "type": "SimpleEvent", "name": "OnChanged" },
  { "type": "SimpleEvent", "name": "OnPause" },
  { "type": "SimpleEvent", "name": "OnResume" },
  { "type": "UISystem", "name": "UISystem" },
  { "type": "UIState", "name": "MenuState", "_system": "@UISystem" },
  { "type": "UIState", "name": "GameState", "_system": "@UISystem" },
  { "type": "UIState", "name": "PauseState", "_system": "@UISystem" },
  { "type": "UIState", "name": "PauseSettingsState", "_system": "@UISystem" },
  { "type": "UIState", "name": "SettingsState", "_system": "@UISystem" } ] })";

// Each control sits on an object that also has a Button, which is what the tests press. The label
// starts as "?", so reading "OFF" later proves that the toggle wrote it.
constexpr const char* Scene = R"({ "objects": [
  { "name": "Less", "components": [ { "type": "Button" },
      { "type": "SettingStepButton", "_variable": "@Volume", "_step": -0.1, "_onChanged": "@OnChanged" } ] },
  { "name": "More", "components": [ { "type": "Button" },
      { "type": "SettingStepButton", "_variable": "@Volume", "_step": 0.1, "_onChanged": "@OnChanged" } ] },
  { "name": "Toggle", "components": [ { "type": "Button" },
      { "type": "SettingToggle", "_variable": "@Flashes", "_label": "#Toggle/Label:Text", "_onChanged": "@OnChanged" } ],
    "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "?" } ] } ] },
  { "name": "Back", "components": [ { "type": "Button" },
      { "type": "SettingsBackButton", "_system": "@UISystem", "_pauseSettingsState": "@PauseSettingsState",
        "_pauseState": "@PauseState", "_menuState": "@MenuState" } ] },
  { "name": "Pause Menu", "components": [
      { "type": "PauseMenu", "_system": "@UISystem", "_pauseState": "@PauseState", "_playStates": ["@GameState"],
        "_menuStates": ["@PauseState", "@PauseSettingsState"], "_onPause": "@OnPause", "_onResume": "@OnResume" } ] } ] })";

class ScreensTest : public ::testing::Test {
protected:
    // The assets are loaded before the scene, whose "@" references name them. One frame then runs
    // before a test presses anything. The quit state belongs to Application as a whole and not to
    // this engine, so it is reset here and again in the destructor.
    ScreensTest() : db(engine.AddModule<Content::AssetDatabase>()) {
        Application::ResetQuit();
        EXPECT_TRUE(db.LoadText("settings.json", Assets));
        EXPECT_TRUE(db.LoadSceneText("settings-scene.json", Scene, engine.scene()));
        // Counts how often a control reports a change; the tests take this as the number of saves.
        db.Find<SimpleEvent>("OnChanged")->Subscribe(Norvane::Action<>::Of([this] { ++changes; }));
        engine.AdvanceFrames(1);
    }
    ~ScreensTest() override { Application::ResetQuit(); }

    // Calls the button's click event directly, with no pointer or layout involved. The name must
    // be that of a scene object with a Button, as nothing is checked on the way.
    void Click(const char* name) { engine.scene().Find(name)->GetComponent<Button>()->onClick().Invoke(); }
    UIState* State(const char* name) { return db.Find<UIState>(name); }
    // The state the system is in now. The tests compare it by address with what State() returns.
    UIState* Current() { return db.Find<UISystem>("UISystem")->CurrentState.Get(); }

    Engine engine;
    // Refers to the module added to the engine, so it has to stay declared after the engine, which
    // its initializer uses.
    Content::AssetDatabase& db;
    int changes = 0;
};

// Three presses from 1 must give exactly 0.7f. Subtracting 0.1f over and over would drift away
// from it, and EXPECT_EQ on floats allows no tolerance.
TEST_F(ScreensTest, StepsStayOnTheirGridWithinTheRangeAndOnlyChangesAreSaved) {
    auto& volume = *db.Find<FloatVariable>("Volume");
    Click("More"); // already at the top
    EXPECT_EQ(volume.Value(), 1.0f);
    EXPECT_EQ(changes, 0) << "nothing changed, nothing to save";
    for (int i = 0; i < 3; ++i)
        Click("Less");
    EXPECT_EQ(volume.Value(), 0.7f) << "on the grid, not 0.7 less rounding";
    EXPECT_EQ(changes, 3);
    // Seven of these twelve presses bring 0.7 down to 0 and the other five change nothing, so the
    // count goes from 3 to 10.
    for (int i = 0; i < 12; ++i)
        Click("Less");
    EXPECT_EQ(volume.Value(), 0.0f);
    EXPECT_EQ(changes, 10);
}

TEST_F(ScreensTest, AToggleFlipsItsSettingAndSaysItsStateInWords) {
    auto& flashes = *db.Find<BoolVariable>("Flashes");
    const Text* label =
        engine.scene().Find("Toggle")->transform().Find("Label")->sceneObject().GetComponent<Text>();
    // The label shows the setting's value before the first click.
    EXPECT_EQ(label->text(), "OFF");
    Click("Toggle");
    EXPECT_TRUE(flashes.Value());
    EXPECT_EQ(label->text(), "ON");
    EXPECT_EQ(changes, 1);
    // A change from elsewhere (a loaded save) shows too.
    flashes.SetValue(false);
    EXPECT_EQ(label->text(), "OFF");
}

// The outcome depends on the state at the moment of the pause. GameState is listed in _playStates,
// so the menu opens and asks for the pause to be kept; MenuState is not, so the pause event
// changes nothing and makes no request.
TEST_F(ScreensTest, APauseInPlayOpensTheMenuHoldsThePauseAndAResumeReturnsToPlay) {
    auto& onPause = *db.Find<SimpleEvent>("OnPause");
    auto& onResume = *db.Find<SimpleEvent>("OnResume");
    struct Case {
        const char* from;
        const char* during; // the state while paused
        bool holds;         // the menu asks the loop to keep the pause
        const char* after;  // the state after the resume
    };
    const Case cases[] = {
        {"GameState", "PauseState", true, "GameState"},
        {"MenuState", "MenuState", false, "MenuState"},
    };
    for (const Case& c : cases) {
        State(c.from)->Activate();
        onPause.Invoke();
        EXPECT_EQ(Current(), State(c.during)) << c.from;
        // Tells "asked to pause" from "asked nothing", which an empty optional stands for. It is
        // read before the resume, so it reflects the pause event alone.
        EXPECT_EQ(Application::TakePauseRequest(), c.holds ? std::optional<bool>(true) : std::nullopt)
            << c.from;
        onResume.Invoke();
        EXPECT_EQ(Current(), State(c.after)) << c.from;
    }
    // Resumed from the menu's settings, play comes back too.
    State("GameState")->Activate();
    onPause.Invoke();
    // This state is listed in _menuStates next to PauseState, which is why a resume from here
    // still returns to the game.
    State("PauseSettingsState")->Activate();
    onResume.Invoke();
    EXPECT_EQ(Current(), State("GameState"));
}

// The button tells the two ways in apart by the current state: PauseSettingsState leads back to
// the pause menu, and SettingsState, which none of its fields mention, leads to the main menu.
TEST_F(ScreensTest, TheSettingsGoBackWhereTheyWereOpenedFrom) {
    State("PauseSettingsState")->Activate();
    Click("Back");
    EXPECT_EQ(Current(), State("PauseState"));
    State("SettingsState")->Activate();
    Click("Back");
    EXPECT_EQ(Current(), State("MenuState"));
}

} // namespace
