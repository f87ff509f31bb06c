/*
 * Drives LevelHandler through spawns, completion, failure and broken content, and checks the
 * effects on the scene, the level number, the money and the analytics file. SpawnLevel(-1) spawns
 * the level the CurrentLevel variable names, while a number from 0 up is written to the variable
 * first. The tests raise the same channels the game would, then read the results through the
 * fixture's helpers and the shared trace.
 */
#include "GameFlowFixture.h"
#include "gameflow/SetParentOnAwake.h"
#include "platform/log/EngineLog.h"

using namespace GameFlowTest;
using Norvane::Action;
using Lines = std::vector<std::string>;

// The catalogue has five entries: 7 shows entry 2 and 23 shows entry 3. For -3, C++'s % gives -3,
// so the index has to be brought back into range, here to 2. The variable keeps the number it was
// given.
TEST_F(GameFlow, TheCatalogueRepeatsByModuloAndTheNumberIsNeverReduced) {
    struct Case {
        int32_t number;
        const char* shown;
    } cases[] = {{0, "Level0"},
                 {4, "Level4"},
                 {5, "Level0"},
                 {7, "Level2"},
                 {23, "Level3"},
                 // A damaged save must not read outside the catalogue.
                 {-3, "Level2"}};
    for (const Case& c : cases) {
        // Writes the number without notifying listeners, so only the spawn acts on it.
        currentLevel->SetValEventless(c.number);
        handler->SpawnLevel(-1);
        EXPECT_EQ(LevelContent(), Lines{c.shown}) << c.number;
        EXPECT_EQ(currentLevel->Value(), c.number);
        // The entry refers to the template's root, not to the copy spawned into the scene.
        EXPECT_EQ(handler->GetCurrentLevel().template_.Get(), db.FindTemplate(c.shown)->root()) << c.number;
    }
    // 6 modulo 5 is 1, the heist entry. Nothing is spawned here: GetCurrentLevel goes by the
    // number, not by what is on screen.
    currentLevel->SetValEventless(6);
    EXPECT_TRUE(handler->GetCurrentLevel().heistLevel);
    EXPECT_FLOAT_EQ(handler->GetCurrentLevel().heistAmount, 250.0f);
}

TEST_F(GameFlow, SpawnReplacesTheLevelInTheOrderListenersSee) {
    int notified = 0;
    currentLevel->onValueChanged += Action<>::Of([&] {
        ++notified;
        trace.push_back("level " + std::to_string(currentLevel->Value()));
    });
    // Subscribed before any level exists, so this listener stands ahead of the level's own probe
    // and its line comes first in the trace.
    Channel("OnLevelSpawned").Subscribe(Action<>::Of([] { trace.push_back("level spawned"); }));
    Channel("OnSlowMotionEnd").Subscribe(Action<>::Of([] { trace.push_back("slow-motion end"); }));

    // -1 leaves the number alone, so no change is notified.
    handler->SpawnLevel(-1);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(trace, (Lines{"awake Level0", "enable Level0", "level spawned", "Level0 heard level spawned",
                            "slow-motion end"}));

    // Drops the first spawn's lines, so the next comparison covers one replacement from start to
    // end.
    trace.clear();
    handler->SpawnLevel(3);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(currentLevel->Value(), 3);
    // The old level is gone before the number changes, and the new one listens before the raise.
    EXPECT_EQ(trace, (Lines{"disable Level0", "destroy Level0", "level 3", "awake Level3", "enable Level3",
                            "level spawned", "Level3 heard level spawned", "slow-motion end"}));
}

TEST_F(GameFlow, OneLevelParentHoldsOneLevelAndWhatWasParentedToItGoesWithIt) {
    handler->SpawnLevel(-1);
    // Stands for whatever other systems hang under the level parent while a level is running.
    Platform::SceneObject& leftover = engine.scene().CreateObject("Hint", handler->GetLevelParent());
    // A Ref tests false once its object is destroyed, which makes it a way to ask after the object
    // without touching it.
    Platform::Ref<Platform::SceneObject> hint(&leftover);
    // No tick runs between the spawns, so the old level has to be gone within the call and not at
    // the end of a frame.
    handler->SpawnLevel(-1);
    handler->SpawnLevel(2);
    EXPECT_FALSE(hint);
    ASSERT_EQ(LevelParents().size(), 1u);
    EXPECT_EQ(&LevelParents()[0]->transform(), handler->GetLevelParent());
    EXPECT_EQ(LevelContent(), Lines{"Level2"});
}

TEST_F(GameFlow, SetParentOnAwakeMovesTheObjectUnderTheLevelParent) {
    ASSERT_TRUE(db.LoadText("mover.json", R"({"type": "Template", "name": "Step",
        "components": [ { "type": "SetParentOnAwake", "_levelHandler": "@LevelHandler" } ]})"));

    // The level parent has to exist before the object awakes, or there would be nothing to move it
    // under.
    handler->SpawnLevel(-1);
    // Instantiated without a parent; the component moves it while the object awakes, so the next
    // line can check at once.
    Platform::SceneObject& step = engine.scene().Instantiate(*db.FindTemplate("Step")->root());
    EXPECT_EQ(step.transform().parent(), handler->GetLevelParent());
    handler->SpawnLevel(-1);
    EXPECT_EQ(LevelContent(), Lines{"Level0"});
}

// 9 modulo 5 is 4, hence Level4. Listeners of onSystemInitialized are called once.
TEST_F(GameFlow, InitializeSpawnsTheCurrentLevelAndReportsItself) {
    currentLevel->SetValEventless(9);
    int initialized = 0;
    handler->onSystemInitialized += Action<>::Of([&] { ++initialized; });
    handler->Initialize();
    EXPECT_EQ(LevelContent(), Lines{"Level4"});
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(handler->IsInitialized());
}

TEST_F(GameFlow, StartCompletionAndFailureAreReportedAndOnlyCompletionAdvances) {
    currentLevel->SetValEventless(4);
    handler->SpawnLevel(-1);
    Channel("OnStart").Invoke();
    Channel("OnLevelComplete").Invoke();
    // Completion moves the number from 4 to 5 and spawns nothing; the next level waits for the
    // SpawnLevel below.
    EXPECT_EQ(currentLevel->Value(), 5);
    // The completed level stays on screen while the handler already names the next entry.
    EXPECT_EQ(LevelContent(), Lines{"Level4"});
    EXPECT_EQ(handler->GetCurrentLevel().template_.Get(), db.FindTemplate("Level0")->root());
    handler->SpawnLevel(-1);
    EXPECT_EQ(LevelContent(), Lines{"Level0"});

    // The failed run is on level 5, and since the number stays, the next spawn brings the same
    // level back.
    Channel("OnStart").Invoke();
    Channel("OnLevelFailed").Invoke();
    EXPECT_EQ(currentLevel->Value(), 5);
    handler->SpawnLevel(-1);
    EXPECT_EQ(LevelContent(), Lines{"Level0"});

    using Json = nlohmann::json;
    // Each row is event, level and value. The progression events carry the number as level, the
    // other two as value. Completion reports 4, the level that was played, although the variable
    // already reads 5 by then.
    const std::vector<std::tuple<const char*, Json, Json>> expected = {
        {"progression_start", 4, nullptr},  {"progression_complete", 4, nullptr},
        {"level_complete", nullptr, 4.0},   {"progression_start", 5, nullptr},
        {"progression_failed", 5, nullptr}, {"level_failed", nullptr, 5.0},
    };
    const std::vector<Json> lines = AnalyticsLines();
    // Has to be fatal, as the loop below indexes expected by the number of lines read.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], std::get<0>(expected[i])) << i;
        EXPECT_EQ(lines[i]["level"], std::get<1>(expected[i])) << i;
        EXPECT_EQ(lines[i]["value"], std::get<2>(expected[i])) << i;
    }
}

// Earnings go to DisplayedMoney during a level, and each spawn sets it from CurrentMoney.
// Completion first copies the shown 175 into CurrentMoney; failure does not, so the next spawn
// shows 100 again.
TEST_F(GameFlow, CompletionBanksTheShownMoneyAndARespawnDropsIt) {
    struct Case {
        const char* name;
        const char* end; // the channel that ends the level
        float banked;    // after the next spawn
    } cases[] = {{"completed", "OnLevelComplete", 175.0f}, {"failed", "OnLevelFailed", 100.0f}};
    for (const Case& c : cases) {
        // The first case leaves 175 banked, so each case sets its own start.
        Money("CurrentMoney").SetValue(100.0f);
        handler->SpawnLevel(-1);
        EXPECT_FLOAT_EQ(Money("DisplayedMoney").Value(), 100.0f) << c.name;
        Money("DisplayedMoney").SetValue(175.0f); // earned during the level
        Channel(c.end).Invoke();
        handler->SpawnLevel(-1);
        EXPECT_FLOAT_EQ(Money("CurrentMoney").Value(), c.banked) << c.name;
        EXPECT_FLOAT_EQ(Money("DisplayedMoney").Value(), c.banked) << c.name;
    }
}

// "Empty" has no levels at all. "Hollow" has one entry without a template, and neither channels
// nor a level variable, so its spawn also has to pass over unset references.
TEST_F(GameFlow, MissingContentIsLoggedAndTheSpawnStillCompletes) {
    ASSERT_TRUE(db.LoadText("empty.json", R"({"assets": [
        { "type": "LevelHandler", "name": "Empty", "_onLevelSpawned": "@OnLevelSpawned", "_currentLevel": "@CurrentLevel" },
        { "type": "LevelHandler", "name": "Hollow", "_levels": [ { "heistLevel": true } ] } ]})"));
    int spawned = 0;
    Channel("OnLevelSpawned").Subscribe(Action<>::Of([&] { ++spawned; }));
    // Created before the spawns, so that it catches what they log.
    Platform::LogCapture log;

    auto* empty = db.Find<Norvane::Game::LevelHandler>("Empty");
    empty->SpawnLevel(-1);
    // Listeners still hear the raise, so whatever waits for a level to spawn goes on even when
    // none came.
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(log.Contains("Empty: the level catalogue is empty"));
    EXPECT_EQ(empty->GetLevelParent()->childCount(), 0);
    // With no entry to return, the handler gives one whose template is null.
    EXPECT_FALSE(empty->GetCurrentLevel().template_);

    auto* hollow = db.Find<Norvane::Game::LevelHandler>("Hollow");
    hollow->SpawnLevel(2);
    EXPECT_TRUE(log.Contains("Hollow: no current level variable to write level 2 into"));
    EXPECT_TRUE(log.Contains("Hollow: level 2 has no template to spawn"));
    // One entry serves every number, since any number modulo 1 is 0.
    EXPECT_TRUE(hollow->GetCurrentLevel().heistLevel);
}
