/*
 * Drives a target group by hand: `Enter` passes the player's collider to its trigger method,
 * advancing the clock runs out its delay, and `Touch` raises the touch channel. The tests then
 * check the current hint object, the enemy its pointer lies over, and the pause and resume lines
 * in `trace`. Enemies are expected in the order A, B, C, with those stopped before their turn
 * passed over.
 */
#include "tutorial/TutorialTargetGroup.h"

#include "TutorialFixture.h"
#include "enemies/EnemyController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

using namespace TutorialTest;
using Norvane::Game::Tutorial::TutorialTargetGroup;
using Lines = std::vector<std::string>;

namespace {

void Kill(Norvane::Game::Enemy::EnemyController& e) {
    e.Stop();
}

// An entry after # refers to a component in this template by object name and type. The enemies
// stand at different x and z, so a pointer over the wrong one fails the distance checks.
constexpr const char* Group = R"({"assets": [{"type": "Template", "name": "Group", "children": [
    {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true},
       {"type": "TutorialTargetGroup", "_onTutorialPause": "@OnTutorialPause", "_onTutorialResume": "@OnTutorialResume",
        "_onTouchDown": "@OnTouchDown", "_onLevelComplete": "@OnLevelComplete",
        "_enemies": ["#A:EnemyController", "#B:EnemyController", "#C:EnemyController"],
        "_tutorialTemplate": "@Hint", "_tutorialComplete": "@TutorialComplete", "_delay": 0.5}]},
    {"name": "A", "position": [-2, 0, 10], "components": [{"type": "EnemyController"}]},
    {"name": "B", "position": [0, 0, 12], "components": [{"type": "EnemyController"}]},
    {"name": "C", "position": [2, 0, 14], "components": [{"type": "EnemyController"}]}]}]})";

struct TargetGroupTutorial : Tutorial {
    TutorialTargetGroup* group = nullptr;
    Platform::SceneObject* root = nullptr;

    void SetUp() override {
        Tutorial::SetUp();
        ASSERT_TRUE(db.LoadText("group.json", Group)) << Errors();
        root = &engine.scene().Instantiate(*db.FindTemplate("Group")->root(), handler->GetLevelParent());
        group = root->transform().Find("Volume")->sceneObject().GetComponent<TutorialTargetGroup>();
        ASSERT_TRUE(group);
        // Drops lines logged while the group was built, so a test starts from an empty list.
        trace.clear();
    }
    // Calls the trigger method directly, so no physics step is needed to enter the volume.
    void Enter() { group->OnTriggerEnter(*Player().GetComponent<Platform::Collider>()); }
    void Touch() { Channel("OnTouchDown").Invoke(); }
    // Where the current hint points, and where enemy `name` is on screen.
    Platform::Vector2 Pointer() {
        // Child 0 is the `Pointer` object of the `Hint` template. A hint must be showing when this
        // is called.
        return Platform::Vector2(group->currentStepGO()->transform().GetChild(0)->position());
    }
    Platform::Vector2 OnScreen(const char* name) {
        return Platform::Vector2(
            Platform::Camera::main()->WorldToScreenPoint(root->transform().Find(name)->position()));
    }
    Norvane::Game::Enemy::EnemyController& Enemy(const char* name) {
        return *root->transform()
                    .Find(name)
                    ->sceneObject()
                    .GetComponent<Norvane::Game::Enemy::EnemyController>();
    }
};

const Lines Paused{"pause walk", "pause animation", "OnTutorialPause"};
const Lines Resumed{"resume walk", "resume animation", "OnTutorialResume"};

// Joins two expected traces: Resumed + Paused is six lines, the resume first.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(TargetGroupTutorial, EachTouchCompletesOneHintAndTheNextEnemyIsPointedAtWhilePaused) {
    Enter();
    // 0.4 falls short of the 0.5 delay; the further 0.2 makes 0.6 and passes it.
    engine.Advance(0.4f);
    EXPECT_FALSE(group->currentStepGO());
    engine.Advance(0.2f);
    ASSERT_TRUE(group->currentStepGO());
    EXPECT_EQ(trace, Paused);
    EXPECT_TRUE(group->currentStepGO()->transform().IsChildOf(group->transform()));
    engine.AdvanceFrames(1);
    EXPECT_LT(glm::distance(Pointer(), OnScreen("A")), 0.01f);

    for (const char* next : {"B", "C"}) {
        trace.clear();
        // This reference tests false once the old hint is destroyed, which is checked after a
        // frame has run.
        Platform::Ref<Platform::SceneObject> old(group->currentStepGO());
        Touch();
        EXPECT_EQ(trace, Resumed + Paused) << next;
        engine.AdvanceFrames(1);
        EXPECT_FALSE(old);
        ASSERT_TRUE(group->currentStepGO());
        EXPECT_LT(glm::distance(Pointer(), OnScreen(next)), 0.01f);
    }
    trace.clear();
    Touch();
    EXPECT_EQ(trace, Resumed);
    EXPECT_FALSE(group->currentStepGO());
    // With no hint left, a further touch must add nothing, so the trace still holds a single
    // resume.
    Touch();
    EXPECT_EQ(trace, Resumed);
}

TEST_F(TargetGroupTutorial, AnEnemyDeadBeforeItsHintIsPassedOverAndEachEnemyIsPointedAtOnce) {
    Enter();
    engine.Advance(0.6f);
    // B dies while the hint for A is up, so the next touch must lead from A to C.
    Kill(Enemy("B"));
    Touch();
    engine.AdvanceFrames(1);
    ASSERT_TRUE(group->currentStepGO());
    EXPECT_LT(glm::distance(Pointer(), OnScreen("C")), 0.01f);
    // C was the last: its touch resumes for good.
    trace.clear();
    Touch();
    EXPECT_EQ(trace, Resumed);
    EXPECT_FALSE(group->currentStepGO());
}

TEST_F(TargetGroupTutorial, AFirstEnemyShotBeforeTheHintLeavesOneHintForTheSecond) {
    Enter();
    // A dies within the 0.5 delay, so the first hint to appear is for B.
    Kill(Enemy("A"));
    engine.Advance(0.6f);
    ASSERT_TRUE(group->currentStepGO());
    EXPECT_LT(glm::distance(Pointer(), OnScreen("B")), 0.01f);
    trace.clear();
    Touch(); // the arrow at B is still in flight: the next hint is for C
    EXPECT_EQ(trace, Resumed + Paused);
    engine.AdvanceFrames(1);
    EXPECT_LT(glm::distance(Pointer(), OnScreen("C")), 0.01f);
}

TEST_F(TargetGroupTutorial, OnceALevelIsCompleteEnteringDoesNothing) {
    Channel("OnLevelComplete").Invoke();
    EXPECT_TRUE(
        db.Find<Norvane::Systems::Core::ReactiveVariables::BoolVariable>("TutorialComplete")->Value());
    Enter();
    // Twice the delay, so a hint that was still going to appear would be up by now.
    engine.Advance(1.0f);
    EXPECT_FALSE(group->currentStepGO());
    EXPECT_EQ(trace, Lines{});
}

TEST_F(TargetGroupTutorial, ADisabledGroupStopsListeningForTouches) {
    Enter();
    engine.Advance(0.6f);
    group->SetEnabled(false);
    // Cleared after disabling, so the check covers the touch alone.
    trace.clear();
    Touch();
    EXPECT_EQ(trace, Lines{});
}

} // namespace
