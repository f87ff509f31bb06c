// The HUD and result widgets as content builds them.
#include "WidgetFixture.h"
#include "core/PopupEvent.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/DebugLevelSelector.h"
#include "ui/DebugMenuGesture.h"
#include "ui/Message.h"
#include "ui/RadialImage.h"
#include "ui/UISystem.h"
#include "ui/UI_BonusText.h"
#include "ui/UI_SavageBonusText.h"

#include <cstdlib>

using namespace WidgetTest;

namespace {

// Added by Node in front of the components it is given.
constexpr const char* Rect = R"({"type": "RectTransform", "sizeDelta": [600, 120]})";

// Builds the JSON for one object. The components are a comma-separated list without brackets and
// can't be empty, because a comma always precedes them. The children key is left out when there
// are none.
std::string Node(const std::string& name, const std::string& components, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [)" + Rect + "," + components + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// "$1,234.50" -> 1234.5
float Dollars(std::string text) {
    // Group separators have to go first: strtof stops at the first character it can't read, so
    // "1,234.50" would give 1. The text must not be empty, as its first character is read and then
    // skipped.
    std::erase(text, ',');
    EXPECT_EQ(text.front(), '$') << text;
    return std::strtof(text.c_str() + 1, nullptr);
}

TEST_F(Widgets, TheHeistCounterWrapsLevelNumbersIntoFourteenAndWaitsForAChange) {
    Canvas(Node("Heist", R"({"type": "Text", "text": "authored"},
                            {"type": "UI_BankHeistText", "_currentLevel": "@CurrentLevel"})"));
    Frames(2);
    // Two frames have passed and the authored text is still there: the counter writes on a change,
    // not when it is enabled.
    EXPECT_EQ(TextOf("Heist"), "authored");
    // The stored number counts from 0: stored 13 is the level labelled 14.
    struct Case {
        int32_t stored;
        const char* text;
    } cases[] = {{0, "BANK HEIST 1 / 14"},   {13, "BANK HEIST 14 / 14"}, {14, "BANK HEIST 1 / 14"},
                 {27, "BANK HEIST 14 / 14"}, {28, "BANK HEIST 1 / 14"},  {-1, "BANK HEIST 0 / 14"}};
    // The number shown is the remainder by 14 plus 1: 27 leaves 13 and shows 14, while 28 leaves 0
    // and shows 1. For -1 the remainder keeps its sign in C++, which gives -1 + 1 = 0.
    for (const Case& c : cases) {
        level->SetValue(c.stored);
        EXPECT_EQ(TextOf("Heist"), c.text) << c.stored;
    }
    Object("Heist").SetActive(false);
    level->SetValue(3);
    // The label still holds the result for -1, the last change it heard while active; stored 3
    // would have given 4.
    EXPECT_EQ(TextOf("Heist"), "BANK HEIST 0 / 14");
}

// Three sibling nodes without outer brackets, as Canvas expects them. "#Canvas/..." refers to an
// object in the scene by its full path, with the component type after the colon.
constexpr const char* ResultScreen = R"(
  {"name": "Bonus", "components": [{"type": "RectTransform", "sizeDelta": [600, 120]},
     {"type": "Text", "text": "-"},
     {"type": "UI_BonusText", "_delay": 0.5, "_duration": 0.4, "_onLevelSpawned": "@OnLevelSpawned",
      "_levelHandler": "@LevelHandler"}],
   "children": [{"name": "Coin", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
  {"name": "Savage", "components": [{"type": "RectTransform", "sizeDelta": [600, 120]},
     {"type": "UI_SavageBonusText", "_currentMoney": "@CurrentMoney", "_valueText": "#Canvas/Savage/Value:Text",
      "_levelHandler": "@LevelHandler", "_onLevelSpawned": "@OnLevelSpawned", "_delay": 0.5, "_duration": 0.4,
      "_heistLevelPosition": [0, -200, 0], "_otherLevelPosition": [0, 100, 0]}],
   "children": [{"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "-"}]}]},
  {"name": "Money", "components": [{"type": "RectTransform", "sizeDelta": [600, 120]},
     {"type": "Text"}, {"type": "UIText_FloatVariableDisplay", "_variable": "@CurrentMoney", "_context": "${0:n}"}]}
)";

TEST_F(Widgets, TheResultTextsFollowTheKindOfLevel) {
    Canvas(ResultScreen);
    Frames(1);
    // Before the first frame: level 0 is a street level.
    EXPECT_FALSE(Part<Platform::Text>("Bonus").enabled());
    // The catalogue has two levels and repeats: 2 is a street level again and 3 a heist. Going
    // back and forth shows that the widgets undo what the other kind of level set.
    struct Case {
        int32_t level;
        bool heist;
        Platform::Vector3 savagePosition;
        float savageScale;
    } cases[] = {{1, true, {0, -200, 0}, 1.0f}, {2, false, {0, 100, 0}, 1.5f}, {3, true, {0, -200, 0}, 1.0f}};
    for (const Case& c : cases) {
        // Stored without an event, so the widgets react to the level being spawned and not to the
        // number changing.
        level->SetValEventless(c.level);
        // With -1 the handler spawns the level that the stored number selects.
        handler->SpawnLevel(-1);
        EXPECT_EQ(Part<Platform::Text>("Bonus").enabled(), c.heist) << c.level;
        EXPECT_EQ(Object("Bonus/Coin").activeSelf(), c.heist) << c.level;
        // The amount comes from the catalogue entry, 250. On a street level the text is disabled,
        // so its content doesn't matter.
        if (c.heist) {
            EXPECT_EQ(TextOf("Bonus"), "$250.00");
        }
        Platform::Transform& savage = Object("Savage").transform();
        EXPECT_EQ(savage.localPosition(), c.savagePosition) << c.level;
        EXPECT_EQ(savage.localScale(), Platform::Vector3(c.savageScale)) << c.level;
    }
}

TEST_F(Widgets, TheHeistBonusPopsInInRealTimeAfterItsDelay) {
    // Chosen before the canvas is built, so that the widgets find a heist level when they are
    // enabled.
    level->SetValEventless(1);
    Canvas(ResultScreen);
    Frames(1);
    auto& bonus = Part<Norvane::Game::UI::UI_BonusText>("Bonus");
    Platform::Transform& t = bonus.transform();
    // At half speed the delay of 0.5 s of game time lasts 1 s of real time, while the pop of 0.4 s
    // keeps its length. That tells the two clocks apart.
    Platform::Time::SetTimeScale(0.5f);
    // Called directly, in place of a screen that opens.
    bonus.Activated();
    EXPECT_EQ(t.localScale(), Platform::Vector3(0.0f));
    engine.Advance(0.9f); // 0.45 s of game time: still waiting
    EXPECT_EQ(t.localScale(), Platform::Vector3(0.0f));
    // 0.9 + 0.2 = 1.1 s passes the delay, and the further 0.45 s covers the pop.
    engine.Advance(0.2f + 0.45f); // the delay is over, and the 0.4 s pop runs in real time
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);

    // Closing the screen halfway leaves the pop where it stood.
    bonus.Activated();
    // 1 s for the delay, then 0.1 s into the pop of 0.4 s.
    engine.Advance(1.0f + 0.1f);
    bonus.Deactivated();
    const float halfway = t.localScale().x;
    engine.Advance(0.5f);
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // Compared exactly: after Deactivated nothing may write the scale any more.
    EXPECT_EQ(t.localScale().x, halfway);
}

TEST_F(Widgets, TheSavageBonusCountsARandomAmountIntoTheMoney) {
    Canvas(ResultScreen);
    Frames(1);
    auto& savage = Part<Norvane::Game::UI::UI_SavageBonusText>("Savage");
    Platform::Transform& t = savage.transform();
    // At a fifth of the speed the delay of 0.5 s takes 2.5 s of real time.
    Platform::Time::SetTimeScale(0.2f);
    for (int seed : {1, 2, 3, 4, 5}) {
        // A fixed seed makes the amount repeatable, and five seeds give five draws to hold against
        // the range.
        Platform::Random::InitState(seed);
        const float before = money->Value();
        savage.Activated();
        // Moved out of sight as soon as it is activated, before a frame runs.
        EXPECT_EQ(t.localPosition().x, Norvane::Game::UI::UI_SavageBonusText::HiddenX);
        engine.Advance(2.5f); // 0.5 s of game time
        // Level 0 is a street level, so the text returns to the position for the other levels.
        EXPECT_EQ(t.localPosition(), Platform::Vector3(0, 100, 0));
        const float bonus = Dollars(TextOf("Savage/Value"));
        EXPECT_GE(bonus, 159.0f);
        EXPECT_LE(bonus, 390.0f);
        // Counting up in real time: part of the way after 0.15 s, all of it by 0.3 s.
        engine.Advance(0.15f);
        const float counting = money->Value();
        EXPECT_GT(counting, before);
        EXPECT_LT(counting, before + bonus);
        // The display rounds to two decimals, an error of up to 0.005, so 0.006 is just wide
        // enough.
        EXPECT_NEAR(Dollars(TextOf("Money")), counting, 0.006f);
        // 0.15 + 0.2 = 0.35 s, after the end of the count.
        engine.Advance(0.2f);
        EXPECT_NEAR(money->Value(), before + bonus, 0.01f) << seed;
        savage.Deactivated();
    }

    // Opened twice before its delay ends: one bonus, back in its place.
    float before = money->Value();
    savage.Activated();
    engine.Advance(1.0f);
    // The first delay still has 1.5 s of real time to go here.
    savage.Activated();
    // 2.5 s for the second delay and 0.5 s for the count. Had the first activation survived, its
    // bonus would have been added within this time as well.
    engine.Advance(3.0f);
    EXPECT_NEAR(money->Value(), before + Dollars(TextOf("Savage/Value")), 0.01f);
    EXPECT_EQ(t.localPosition(), Platform::Vector3(0, 100, 0));
    savage.Deactivated();

    // Closed during the delay: no bonus, and it stays out of sight until the next level.
    before = money->Value();
    savage.Activated();
    engine.Advance(1.0f);
    savage.Deactivated();
    // Together with the second before closing this is 6 s, far beyond the delay of 2.5 s.
    engine.Advance(5.0f);
    EXPECT_EQ(money->Value(), before);
    EXPECT_EQ(t.localPosition().x, Norvane::Game::UI::UI_SavageBonusText::HiddenX);
    // Spawning a level raises OnLevelSpawned, and that puts the text back in place.
    handler->SpawnLevel(-1);
    EXPECT_EQ(t.localPosition(), Platform::Vector3(0, 100, 0));
}

// Names the objects under the handler's level parent, or nothing when there is no parent yet. A
// single name also shows that the previous level is gone.
std::vector<std::string> Shown(const Norvane::Game::LevelHandler& handler) {
    std::vector<std::string> out;
    if (Platform::Transform* parent = handler.GetLevelParent())
        for (Platform::Transform* child : parent->children())
            out.push_back(child->sceneObject().name());
    return out;
}

TEST_F(Widgets, ContinueRaisesItsChannelBeforeTheLevelIsReplacedAndRestartReplacesIt) {
    Canvas(Node("Continue", R"({"type": "Image"}, {"type": "Button"},
         {"type": "UI_ContinueButton", "_levelHandler": "@LevelHandler", "_onContinue": "@OnContinue"})") +
           "," + Node("Restart", R"({"type": "Image"}, {"type": "Button"},
         {"type": "UI_RestartButton", "_levelHandler": "@LevelHandler"})"));
    Frames(1);
    handler->SpawnLevel(-1);
    std::vector<std::vector<std::string>> heard;
    // Records what is on show at the moment the channel is raised, which is how the order of
    // raising and replacing becomes visible.
    Channel("OnContinue").Subscribe(Norvane::Action<>::Of([&] { heard.push_back(Shown(*handler)); }));

    level->SetValEventless(1); // the win moved the number on
    Part<Platform::Button>("Continue").Press();
    ASSERT_EQ(heard.size(), 1u);
    // The listener still saw the old level, and only afterwards did the new one take its place.
    EXPECT_EQ(heard[0], std::vector<std::string>{"Street"});
    EXPECT_EQ(Shown(*handler), std::vector<std::string>{"Vault"});

    // The restarted level has the same name as the old one. The reference turns false when its
    // object is destroyed, which proves that it was replaced and not kept.
    Platform::Ref<Platform::SceneObject> old(handler->GetLevelParent()->GetChild(0)->sceneObject());
    Part<Platform::Button>("Restart").Press();
    // Restart spawns the level without raising the continue channel.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(old);
    EXPECT_EQ(Shown(*handler), std::vector<std::string>{"Vault"});
    // It leaves the level number alone, so the same level comes back.
    EXPECT_EQ(level->Value(), 1);
}

TEST_F(Widgets, TheDebugSelectorListsTheCatalogueAndSpawnsAnyEntry) {
    Canvas(R"({"name": "Debug", "components": [{"type": "RectTransform"},
        {"type": "DebugLevelSelector", "_levelHandler": "@LevelHandler", "_levelButton": "#Canvas/Debug/Template",
         "_parent": "#Canvas/Debug/List"}],
      "children": [
        {"name": "Template", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
           {"type": "Button"}, {"type": "LevelButton", "_text": "#Canvas/Debug/Template/Label:Text"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "List", "components": [{"type": "RectTransform"}]}]})");
    Frames(1);
    Platform::Transform& list = Object("Debug/List").transform();
    // One button for each catalogue entry.
    ASSERT_EQ(list.childCount(), 2);
    const char* names[] = {"Street", "Vault"};
    for (int i = 0; i < 2; ++i) {
        Platform::SceneObject& b = list.GetChild(i)->sceneObject();
        // The template is inactive, so its copies have to be switched on.
        EXPECT_TRUE(b.activeInHierarchy());
        EXPECT_EQ(b.GetComponentInChildren<Platform::Text>()->text(), names[i]);
        // The button carries the index in the catalogue, counted from 0.
        EXPECT_EQ(b.GetComponent<Norvane::Game::Debug::LevelButton>()->level(), i);
    }
    int changes = 0;
    // Added after the list is built, so it counts just the changes that the press makes.
    level->onValueChanged.Add(Norvane::Action<>::Of([&] { ++changes; }));
    // The second button stores 1, notifies once and spawns Vault without a separate step.
    list.GetChild(1)->sceneObject().GetComponent<Platform::Button>()->Press();
    EXPECT_EQ(level->Value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Shown(*handler), std::vector<std::string>{"Vault"});
}

TEST_F(Widgets, TheDebugSelectorFillsItsColumnsInCatalogueOrder) {
    // Here the selector is given columns in place of a single parent.
    Canvas(R"({"name": "Debug", "components": [{"type": "RectTransform"},
        {"type": "DebugLevelSelector", "_levelHandler": "@LevelHandler", "_levelButton": "#Canvas/Debug/Template",
         "_columns": ["#Canvas/Debug/Left", "#Canvas/Debug/Right"]}],
      "children": [
        {"name": "Template", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
           {"type": "Button"}, {"type": "LevelButton", "_text": "#Canvas/Debug/Template/Label:Text"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "Left", "components": [{"type": "RectTransform"}]},
        {"name": "Right", "components": [{"type": "RectTransform"}]}]})");
    Frames(1);
    const char* columns[] = {"Debug/Left", "Debug/Right"};
    const char* names[] = {"Street", "Vault"};
    // Two entries over two columns make one button in each: Street on the left, Vault on the
    // right.
    for (int i = 0; i < 2; ++i) {
        Platform::Transform& column = Object(columns[i]).transform();
        ASSERT_EQ(column.childCount(), 1) << columns[i];
        Platform::SceneObject& b = column.GetChild(0)->sceneObject();
        EXPECT_EQ(b.GetComponentInChildren<Platform::Text>()->text(), names[i]);
        EXPECT_EQ(b.GetComponent<Norvane::Game::Debug::LevelButton>()->level(), i);
    }
}

TEST_F(Widgets, ResettingProgressAsksFirstThenStartsOverFromTheFirstLevel) {
    Canvas(Node("Reset", R"({"type": "Image"}, {"type": "Button"},
        {"type": "ResetProgressButton", "_popupEvent": "@OnPopup", "_popupCloseEvent": "@OnPopupClose",
         "_levelHandler": "@LevelHandler", "_currentLevel": "@CurrentLevel", "_currentMoney": "@CurrentMoney",
         "_tutorialComplete": "@TutorialComplete"})"));
    // Away from 0, so that the reset can be seen. The money starts at 1000 and the tutorial flag
    // at true.
    level->SetValue(5);
    std::vector<GenericButton> asked;
    // Keeps the offered buttons in place of a pop-up, so the test can run their actions itself.
    db.Find<Norvane::Systems::Core::PopupEvent>("OnPopup")->Subscribe(
        Norvane::Action<std::string, std::string, std::vector<GenericButton>>::Of(
            [&](const std::string&, const std::string&, const std::vector<GenericButton>& b) { asked = b; }));
    int closed = 0;
    Channel("OnPopupClose").Subscribe(Norvane::Action<>::Of([&] { ++closed; }));

    // The press only asks; nothing is reset until an action runs.
    Part<Platform::Button>("Reset").Press();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "RESET");
    EXPECT_EQ(asked[1].text, "CANCEL");
    // Cancelling closes the pop-up and leaves the progress as it was.
    asked[1].action();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(level->Value(), 5);

    // The kept action still works after the cancel. It closes the pop-up again, clears the level,
    // the money and the tutorial flag, and spawns the first level.
    asked[0].action();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(level->Value(), 0);
    EXPECT_EQ(money->Value(), 0.0f);
    EXPECT_FALSE(
        db.Find<Norvane::Systems::Core::ReactiveVariables::BoolVariable>("TutorialComplete")->Value());
    EXPECT_EQ(Shown(*handler), std::vector<std::string>{"Street"});
}

TEST_F(Widgets, FiveQuickTapsOpenTheDebugMenu) {
    Canvas(Node("Corner", R"({"type": "Image"}, {"type": "DebugMenuGesture", "_state": "@DebugState"})"));
    // The handler is called directly, so the taps depend on the engine's clock and not on where
    // the pointer is.
    auto& gesture = Part<Norvane::Game::Debug::DebugMenuGesture>("Corner");
    auto& system = *db.Find<Norvane::Systems::UI::UISystem>("UISystem");
    Platform::PointerEventData tap;
    // Slow taps, then four quick ones after a pause: not yet.
    for (float gap : {0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.7f, 0.1f, 0.1f, 0.1f}) {
        engine.Advance(gap);
        gesture.OnPointerDown(tap);
    }
    EXPECT_FALSE(system.CurrentState);
    // The fifth tap comes 0.4 s after the fourth and still counts. The five taps 0.6 s apart at
    // the start did not open the menu.
    engine.Advance(0.4f);
    gesture.OnPointerDown(tap);
    EXPECT_EQ(system.CurrentState.Get(), db.Find<Norvane::Systems::UI::UIState>("DebugState"));
}

TEST_F(Widgets, TheLevelLabelCountsFromOne) {
    // Stored before the label exists, and no frame runs before the check: the label writes its
    // text when it is enabled, here 4 + 1 = 5.
    level->SetValEventless(4);
    Canvas(Node("Level",
                R"({"type": "Text"}, {"type": "UI_LevelNumberText", "_currentLevel": "@CurrentLevel"})"));
    EXPECT_EQ(TextOf("Level"), "LEVEL 5");
    // A change with an event updates the label at once.
    level->SetValue(0);
    EXPECT_EQ(TextOf("Level"), "LEVEL 1");
}

TEST_F(Widgets, VariableTextsUpdateWhenTheirKindSays) {
    Canvas(
        Node("Int", R"({"type": "Text", "text": "authored"},
                          {"type": "UIText_IntVariableDisplay", "_variable": "@CurrentLevel", "_context": "LEVEL {0}"})") +
        "," + Node("Float", R"({"type": "Text", "text": "authored"},
                            {"type": "UIText_FloatVariableDisplay", "_variable": "@CurrentMoney"})") +
        "," +
        R"({"name": "World", "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "WorldSpace"},
                {"type": "Text", "text": "authored"},
                {"type": "Text_FloatVariableDisplay", "_variable": "@CurrentMoney", "_context": "${0:n}"}]})");
    Frames(1);
    EXPECT_EQ(TextOf("Int"), "LEVEL 0");
    // With no context given, the float appears as a plain number.
    EXPECT_EQ(TextOf("Float"), "1000");
    // The world-space display keeps its authored text until the variable changes.
    EXPECT_EQ(TextOf("World"), "authored");

    // A change while disabled shows the moment the int display is enabled again; the float
    // display waits for the next change.
    Object("Int").SetActive(false);
    Object("Float").SetActive(false);
    level->SetValue(7);
    // Changed without an event while the display is disabled. 12.5 must therefore not appear, and
    // the old 1000 stays.
    money->SetValEventless(12.5f);
    Object("Int").SetActive(true);
    Object("Float").SetActive(true);
    EXPECT_EQ(TextOf("Int"), "LEVEL 7");
    EXPECT_EQ(TextOf("Float"), "1000");

    // One value in two formats: plain it reads 1234.5, while "${0:n}" adds the group separator and
    // a second decimal.
    money->SetValue(1234.5f);
    EXPECT_EQ(TextOf("Float"), "1234.5");
    EXPECT_EQ(TextOf("World"), "$1,234.50");
}

TEST_F(Widgets, AMessageRisesAndFadesOverItsTimeThenGoes) {
    Canvas(R"({"name": "Messages", "components": [{"type": "RectTransform"},
        {"type": "Message", "textTemplate": "#Canvas/Messages/Template:RectTransform", "movingSize": 100,
         "direction": [0, 1, 0], "startAlpha": 1, "endAlpha": 0.2}],
      "children": [{"name": "Template", "active": false, "components": [{"type": "RectTransform"},
         {"type": "Text"}]}]})");
    Frames(1);
    auto* message = Norvane::UI::Message::Message::Instance();
    ASSERT_TRUE(message);
    Platform::Transform& parent = Object("Messages").transform();
    // The template's position is where a message starts.
    const Platform::Vector3 start = Object("Messages/Template").transform().position();
    message->ShowMessage("HEADSHOT", 1.0f);
    // The inactive template stays as child 0, and the copy made for the message follows it.
    ASSERT_EQ(parent.childCount(), 2);
    Platform::SceneObject& shown = parent.GetChild(1)->sceneObject();
    // Turns false once the message is destroyed. After that, shown and text must not be used.
    Platform::Ref<Platform::SceneObject> alive(&shown);
    auto* text = shown.GetComponent<Platform::Text>();
    EXPECT_EQ(text->text(), "HEADSHOT");

    engine.Advance(0.5f);
    // Half of the time gives half of the 100 units, and an alpha of 1 - 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(shown.transform().position().y - start.y, 50.0f, 2.0f);
    EXPECT_NEAR(text->alpha(), 0.6f, 0.02f);
    engine.Advance(0.5f);
    // At exactly 1 s the message has reached its end but still exists, so it can be measured; the
    // next two frames remove it.
    EXPECT_NEAR(shown.transform().position().y - start.y, 100.0f, 1e-3f);
    EXPECT_NEAR(text->alpha(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(shown.transform().position().x, start.x);
    engine.AdvanceFrames(2);
    EXPECT_FALSE(alive);
}

TEST_F(Widgets, ARadialImageHandsItsSizeToItsMaterial) {
    // Loaded before the canvas, so that "@Radial" can be resolved when the scene is read.
    ASSERT_TRUE(db.LoadText("radial.json", R"({"assets": [{"type": "Material", "name": "Radial"}]})"));
    Canvas(R"({"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
        {"type": "RadialImage", "material": "@Radial"}]})");
    auto* material = db.Find<Platform::Material>("Radial");
    // No frame has run: the size is handed over when the image is enabled.
    EXPECT_FLOAT_EQ(material->GetFloat("_Width"), 300.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Height"), 120.0f);
    Part<Platform::RectTransform>("Ring").SetSizeDelta({80, 90});
    // Switching the object off and on makes the image hand over its new size.
    Object("Ring").SetActive(false);
    Object("Ring").SetActive(true);
    EXPECT_FLOAT_EQ(material->GetFloat(RadialImage::Width), 80.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(RadialImage::Height), 90.0f);
}

TEST_F(Widgets, ScaleAnimationsRunInRealTime) {
    Canvas(Node("Pulse", R"({"type": "UI_ScaleAnimation", "_duration": 0.5, "_size": [2, 2, 2]})") + "," +
           Node("Combo", R"({"type": "UI_ComboText", "_duration": 0.5})"));
    // Game time stands still, so whatever moves from here on runs on real time.
    Platform::Time::SetTimeScale(0.0f);
    Platform::Transform& pulse = Object("Pulse").transform();
    Platform::Transform& combo = Object("Combo").transform();
    // One frame lets both animations start before time is measured.
    engine.AdvanceFrames(1);
    engine.Advance(0.25f);
    // Halfway through its 0.5 s the combo text is away from its resting scale of 1, to which it
    // returns at the end.
    EXPECT_NE(combo.localScale().x, 1.0f);
    EXPECT_GT(pulse.localScale().x, 1.2f);
    engine.Advance(0.25f);
    // The pulse has reached its full size of 2 after one duration.
    EXPECT_NEAR(pulse.localScale().x, 2.0f, 0.02f);
    EXPECT_NEAR(combo.localScale().x, 1.0f, 1e-4f);
    // Back again (the way back runs the ease in reverse, steep at its end: one frame late
    // shows), and on for good.
    engine.Advance(0.5f);
    EXPECT_NEAR(pulse.localScale().x, 1.0f, 0.1f);
    // Another duration brings it up to 2 again, so the animation goes on after the way back.
    engine.Advance(0.5f);
    EXPECT_NEAR(pulse.localScale().x, 2.0f, 0.02f);
}

} // namespace
