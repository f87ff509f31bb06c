// The screen types as content names them: a menu built from JSON, played by taps.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/ui/UIModule.h"
#include "ui/UIBehaviour.h"
#include "ui/UIState.h"
#include "ui/UISubState.h"
#include "ui/UISystem.h"

#include <gtest/gtest.h>

using namespace Norvane::Systems::UI;
using Platform::Content::AssetDatabase;

namespace {

// Joins the load errors, one per line, so a failed load assertion prints the reason; without
// errors the result is empty.
std::string Messages(const AssetDatabase& db) {
    std::string out;
    for (const auto& e : db.errors())
        out += e.ToString() + "\n";
    return out;
}

// Shared by both tests. A name after "@" refers to another asset in the database, so the states
// and the sub-state all reach the one UISystem. Only Settings is marked as a pop-up, and Flag
// starts false.
constexpr const char* Assets = R"({"assets": [
    {"type": "UISystem", "name": "UISystem"},
    {"type": "UIState", "name": "Menu", "_system": "@UISystem"},
    {"type": "UIState", "name": "Game", "_system": "@UISystem"},
    {"type": "UIState", "name": "Settings", "_system": "@UISystem", "isPopUp": true},
    {"type": "UISubState", "name": "Tab", "_system": "@UISystem"},
    {"type": "BoolVariable", "name": "Flag", "val": false},
    {"type": "SimpleEvent", "name": "OnStart"}]})";

// A path after "#" names a scene object from the root down. Label covers the whole of Play, so it
// sets raycastTarget to false to leave the taps to the button. Play carries two button components,
// so one tap both raises OnStart and changes the state. Inside starts inactive, so finding it
// active later proves that the sub-state switched it on.
constexpr const char* Scene = R"({"objects": [
  {"name": "Canvas",
   "components": [{"type": "RectTransform"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
                  {"type": "Canvas"}],
   "children": [
    {"name": "Menu",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "CanvasGroup"},
                    {"type": "UIBehaviour", "uiSystem": "@UISystem", "activeStates": ["@Menu", "@Settings"],
                     "transition": "FromBottom", "time": 0.2}],
     "children": [
      {"name": "Backdrop",
       "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false},
                      {"type": "UIMenuBehaviourFader", "_darkAlpha": 0.7}]},
      {"name": "Content",
       "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [
        {"name": "Play",
         "components": [{"type": "RectTransform", "sizeDelta": [400, 150], "anchoredPosition": [0, -300]},
                        {"type": "Image", "color": "#20A040"}, {"type": "Button"},
                        {"type": "ChangeUIStateButton", "_state": "@Game"},
                        {"type": "SimpleEventButton", "_event": "@OnStart"},
                        {"type": "UIAnimateable"}],
         "children": [
          {"name": "Label",
           "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                          {"type": "Text", "text": "PLAY", "fontSize": 60, "alignment": "MiddleCenter",
                           "raycastTarget": false}]}]},
        {"name": "Switch",
         "components": [{"type": "BoolVariableActivator", "_variable": "@Flag",
                         "_activeObjects": ["#Canvas/Menu/Content/On"],
                         "_inactiveObjects": ["#Canvas/Menu/Content/Off"]}]},
        {"name": "On"}, {"name": "Off"},
        {"name": "Panel", "components": [{"type": "UISubBehaviour", "content": "#Canvas/Menu/Content/Panel/Inside",
                                           "activeSubStates": ["@Tab"]}],
         "children": [{"name": "Inside", "active": false}]}]}]}]}]})";

// Follows one screen through its life: parked below the canvas, opened by its state, applied again
// after the flag changes, and closed by a tap on its own button.
TEST(UIContentTest, AMenuFromContentOpensAndItsButtonPlays) {
    Platform::Engine engine;
    AssetDatabase db;
    ASSERT_TRUE(db.LoadText("content/ui.json", Assets)) << Messages(db);
    ASSERT_TRUE(db.LoadSceneText("content/menu.json", Scene, engine.scene())) << Messages(db);
    auto* system = db.Find<UISystem>("UISystem");
    auto* menu = db.Find<UIState>("Menu");
    auto* game = db.Find<UIState>("Game");
    auto* started = db.Find<Norvane::Systems::Core::Events::SimpleEvent>("OnStart");
    auto* flag = db.Find<Norvane::Systems::Core::ReactiveVariables::BoolVariable>("Flag");
    // The pointers are used unchecked from here on, so a missing or wrongly typed asset has to end
    // the test here.
    ASSERT_TRUE(system && menu && game && started && flag);
    int starts = 0;
    started->Subscribe(Norvane::Action<>::Of([&] { ++starts; }));
    int applied = 0;
    // Counts each time the system applies a state, including the same state again, which the flag
    // check below depends on.
    system->onStateChanged += Norvane::Action<UIState*>::Of([&](UIState*) { ++applied; });

    engine.AdvanceFrames(1);
    auto* screen = engine.scene().Find("Canvas/Menu")->GetComponent<UIBehaviour>();
    ASSERT_NE(screen, nullptr);
    // A closed FromBottom screen waits 1921 units down, one more than the canvas height of 1920,
    // so its content does not overlap the visible area.
    EXPECT_EQ(screen->content()->transform().localPosition(), Platform::Vector3(0, -1921, 0));

    menu->Activate();
    // 0.4 s outlasts the screen's transition of 0.2 s, so the content has come to rest at the
    // centre.
    engine.Advance(0.4f);
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(screen->content()->transform().localPosition(), Platform::Vector3(0, 0, 0));
    // The play button sits 300 units below the centre: (540, 660) on a 1080 × 1920 screen.
    Platform::EventSystem& events = Platform::UIModule::Get().events();
    EXPECT_EQ(events.Raycast({540, 660}).object->name(), "Play"); // the label lets taps through

    // The sub-state panel and the bool switch.
    system->ChangeSubstate(db.Find<UISubState>("Tab"));
    // Inside is reached as child 0 of its parent and not by path: a path search returns null for
    // an inactive object, as the check of Off below shows, and a failure here should read as false
    // instead of dereferencing null.
    EXPECT_TRUE(engine.scene()
                    .Find("Canvas/Menu/Content/Panel")
                    ->transform()
                    .GetChild(0)
                    ->sceneObject()
                    .activeSelf());
    // Opening the menu has already been counted, so the counter starts again at 0 for the flag.
    applied = 0;
    // The objects switch within this call, but the state is applied again only in the next frame:
    // the count is 0 right after the call and 1 a frame later, with Menu still current.
    flag->SetValue(true);
    EXPECT_TRUE(engine.scene().Find("Canvas/Menu/Content/On") != nullptr);
    EXPECT_EQ(engine.scene().Find("Canvas/Menu/Content/Off"), nullptr);
    EXPECT_EQ(applied, 0);
    engine.AdvanceFrames(1);
    EXPECT_EQ(applied, 1); // the menu's state, again
    EXPECT_EQ(system->CurrentState.Get(), menu);

    // The screen lists Menu and Settings but not Game, so the change to Game closes it.
    events.Tap({540, 660});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(system->CurrentState.Get(), game);
    EXPECT_FALSE(screen->isOpen());
}

// Buttons set in content change the sub-state and the lock through calls that carry one
// asset; a call whose argument is of the wrong kind is refused with a warning.
TEST(UIContentTest, ContentButtonsChangeTheSubStateAndTheLock) {
    Platform::Engine engine;
    AssetDatabase db;
    ASSERT_TRUE(db.LoadText("content/ui.json", Assets)) << Messages(db);
    // Builds the JSON of one 200 × 200 button whose centre lies x units from the canvas centre. A
    // null argument leaves the "argument" key out altogether, which is how Unlock makes its call
    // without an asset.
    auto button = [](const char* name, int x, const char* method, const char* argument) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [)" +
               std::to_string(x) +
               R"(, 0]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "@UISystem", "method": ")" +
               method + "\"" +
               (argument ? std::string(R"(, "argument": ")") + argument + "\"" : std::string()) + "}]}]}";
    };
    // With the canvas centre at 540, Wrong covers x from 740 to 940 and Unlock from 890 to 1090.
    // These two overlap, so the taps go to the button centres, 840 and 990, which each lie in one
    // button only. Tab and Lock, centred at 240 and 540, lie clear of them.
    const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}, {"type": "Canvas"}], "children": [)" +
                              button("Tab", -300, "ChangeSubstate", "@Tab") + "," +
                              button("Lock", 0, "LockStateFor", "@Menu") + "," +
                              button("Wrong", 300, "ChangeSubstate", "@Menu") + "," +
                              button("Unlock", 450, "LockStateFor", nullptr) + "]}]}";
    ASSERT_TRUE(db.LoadSceneText("content/buttons.json", scene, engine.scene())) << Messages(db);
    auto* system = db.Find<UISystem>("UISystem");
    auto* menu = db.Find<UIState>("Menu");
    auto* game = db.Find<UIState>("Game");
    engine.AdvanceFrames(1);
    Platform::EventSystem& events = Platform::UIModule::Get().events();

    events.Tap({540 - 300, 960});
    EXPECT_EQ(system->CurrentSubState.Get(), db.Find<UISubState>("Tab"));
    events.Tap({540, 960});
    EXPECT_EQ(system->lockedState(), menu);
    // No state was current when the lock was set, so the refused change leaves null, while the
    // locked state itself can still be activated.
    game->Activate();
    EXPECT_EQ(system->CurrentState.Get(), nullptr) << "locked on the menu";
    menu->Activate();
    EXPECT_EQ(system->CurrentState.Get(), menu);
    {
        // The capture lives in its own block around the one tap, so a match can only come from
        // that tap's messages.
        Platform::LogCapture log;
        events.Tap({540 + 300, 960});
        EXPECT_TRUE(log.Contains(R"(UI event: cannot call "ChangeSubstate" on "UISystem" with "Menu")"))
            << ::testing::PrintToString(log.Texts());
        // Menu is a UIState, not a UISubState, so the refused call leaves the earlier sub-state in
        // place.
        EXPECT_EQ(system->CurrentSubState.Get(), db.Find<UISubState>("Tab"));
    }
    events.Tap({540 + 450, 960});
    EXPECT_EQ(system->lockedState(), nullptr) << "no argument: the lock is lifted";
    // The same call that the lock refused before now goes through.
    game->Activate();
    EXPECT_EQ(system->CurrentState.Get(), game);
}

} // namespace
