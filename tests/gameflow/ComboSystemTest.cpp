/*
 * Checks how ComboSystem turns a series of kills into a count and one message object under the
 * level parent. Each test reports kills through ShowCombo, moves the engine's clock, then compares
 * the system's own view (currentMessage, currentAmount) with the objects the scene holds. The
 * order of calls and the gaps between them are the input: a chain lives on while the next kill
 * comes within the content's comboDelay of 1 second.
 */
#include "GameFlowFixture.h"
#include "platform/time/Time.h"

#include <set>

using namespace GameFlowTest;

namespace {

class Combo : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        // -1 keeps the current level number, so this only creates the level parent the messages
        // hang under.
        handler->SpawnLevel(-1);
        // Leave the settle the spawn starts behind, so time runs at normal speed.
        engine.Advance(2.0f);
        ASSERT_EQ(Platform::Time::timeScale(), 1.0f);
    }
    // An empty string stands for no message, so a failed comparison prints instead of
    // dereferencing null.
    std::string Shown() const {
        Platform::SceneObject* m = combo->currentMessage();
        return m ? m->name() : "";
    }
    // Messages under the level parent, the level's own content aside.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        // The filter goes by prefix: a message template whose name starts with "Level" would be
        // dropped here too.
        for (const std::string& name : LevelContent())
            if (name.rfind("Level", 0) != 0) out.push_back(name);
        return out;
    }
};

} // namespace

// Entries of comboMessages start at the second kill: kill 2 uses the first, kill 3 the second,
// kill 4 and later the third. In the chain of seven, the gaps of 0.9 s add up to 5.4 s, which
// holds only if each kill restarts the 1 s window.
TEST_F(Combo, TheMessageFollowsTheKillCountAndWhetherItWasAHeadShot) {
    struct Kill {
        bool head;
        float gapBefore; // seconds of real time at normal speed
    };
    struct Case {
        const char* name;
        std::vector<Kill> kills;
        std::set<std::string> shown; // the last kill's message is one of these
        int count;
    } cases[] = {
        {"first kill, body", {{false, 0}}, {"Kill"}, 1},
        {"first kill, head", {{true, 0}}, {"HeadShot"}, 1},
        {"second kill in the window", {{false, 0}, {false, 0.5f}}, {"Combo2a", "Combo2b"}, 2},
        {"a head shot makes no difference in a combo",
         {{true, 0}, {true, 0.5f}, {true, 0.5f}},
         {"Combo3"},
         3},
        {"the 7th kill of a chain uses the last entry",
         {{false, 0},
          {false, 0.9f},
          {false, 0.9f},
          {false, 0.9f},
          {false, 0.9f},
          {false, 0.9f},
          {false, 0.9f}},
         {"Combo4a", "Combo4b"},
         7},
        {"a kill after the window starts again", {{false, 0}, {false, 0.5f}, {true, 1.2f}}, {"HeadShot"}, 1},
    };
    for (const Case& c : cases) {
        engine.Advance(2.0f); // any earlier chain has ended
        for (const Kill& k : c.kills) {
            engine.Advance(k.gapBefore);
            combo->ShowCombo(k.head);
            EXPECT_EQ(Messages().size(), 1u) << c.name; // a new kill replaces the message at once
        }
        EXPECT_TRUE(c.shown.count(Shown())) << c.name << ": " << Shown();
        // Ties the system's pointer to the scene: the one object under the level parent has to be
        // the message it reports.
        EXPECT_EQ(Messages(), std::vector<std::string>{Shown()}) << c.name;
        EXPECT_EQ(combo->currentAmount(), c.count) << c.name;
    }
}

TEST_F(Combo, AMessageLastsOneSecondAndEveryVariantOfAnEntryComesUp) {
    combo->ShowCombo(false);
    // The two steps put the end of the message between 0.95 and 1.05 s.
    engine.Advance(0.95f);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Kill"});
    engine.Advance(0.1f);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(combo->currentMessage(), nullptr);

    // Collects which variants came up and asserts nothing about their order or share.
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        combo->ShowCombo(false);
        combo->ShowCombo(false);
        seen.insert(Shown());
        // 1.1 s outlasts the window, so the next round's second call is kill 2 again; a chain left
        // open would bring up Combo3.
        engine.Advance(1.1f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Combo2a", "Combo2b"}));
}

TEST_F(Combo, TheWindowRunsOnScaledTimeSoSlowMotionStretchesIt) {
    timeScaling->SlowMotion(0.2f, 0.0f);
    // A transition of 0 lands at the next update, so the scale is 0.2 only after this tick.
    engine.Tick(Platform::Engine::TestFrame);
    combo->ShowCombo(false);
    // 4.8 s at a scale of 0.2 is 0.96 scaled seconds, inside the window; the 5.2 s further down
    // make 1.04, outside it.
    engine.Advance(4.8f); // under a scaled second
    combo->ShowCombo(false);
    EXPECT_EQ(combo->currentAmount(), 2);
    engine.Advance(5.2f); // over one
    EXPECT_EQ(combo->currentAmount(), 0);
    combo->ShowCombo(true);
    EXPECT_EQ(Shown(), "HeadShot");
}

TEST_F(Combo, TheNextLevelTakesTheMessageButTheChainGoesOn) {
    combo->ShowCombo(false);
    // The message goes with the level it was parented to, while the count lives in the ComboSystem
    // asset. No time passes between the two kills, so the window is still open.
    handler->SpawnLevel(-1);
    EXPECT_EQ(combo->currentMessage(), nullptr);
    EXPECT_TRUE(Messages().empty());
    combo->ShowCombo(false);
    EXPECT_EQ(combo->currentAmount(), 2);
    EXPECT_EQ(Messages().size(), 1u);
}
