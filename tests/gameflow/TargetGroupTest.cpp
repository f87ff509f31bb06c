// Target groups on the shipped player and enemy templates and real Bullet: aiming at the next
// living enemy, clearing once, and the follow-up on real time.
#include "gameflow/TargetGroup.h"

#include "enemies/EnemyDamageHandler.h"
#include "platform/animation/Animator.h"
#include "player/PlayerRotationController.h"
#include "support/CombatFixture.h"

using namespace CombatTest;
using Norvane::Game::Enemy::EnemyDamageHandler;
using Norvane::Game::Enemy::TargetGroup;
using Norvane::Game::Player::PlayerRotationController;

namespace {

// A volume at the origin with three enemies 8 units on (or none, or ones killed early).
const char* const GroupContent = R"({ "assets": [
  { "type": "Template", "name": "TestGroup", "children": [
    { "name": "Volume", "position": [0, 1, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1] },
      { "type": "TargetGroup", "_targets": ["#Enemy A:EnemyController", "#Enemy B:EnemyController",
                                            "#Enemy C:EnemyController"],
        "_delay": 1, "_timeScalingSystem": "@TimeScalingSystem", "_onSlowMotionEnd": "@OnSlowMotionEnd",
        "_onEnemyKill": "@OnEnemyKill", "_onTargetGroupClear": "@OnTargetGroupClear", "_right": true } ] },
    { "template": "@Enemy", "name": "Enemy A", "position": [-2, 0, 8], "rotation": [0, 180, 0] },
    { "template": "@Enemy", "name": "Enemy B", "position": [0, 0, 8], "rotation": [0, 180, 0] },
    { "template": "@Enemy", "name": "Enemy C", "position": [2, 0, 8], "rotation": [0, 180, 0] } ] },
  { "type": "Template", "name": "EmptyGroup", "position": [0, 1, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1] },
      { "type": "TargetGroup", "_delay": 1, "_timeScalingSystem": "@TimeScalingSystem",
        "_onSlowMotionEnd": "@OnSlowMotionEnd", "_onEnemyKill": "@OnEnemyKill",
        "_onTargetGroupClear": "@OnTargetGroupClear" } ] }
] })";

// Puts the player 5 units in front of a group and offers the moves of the story as helpers. Make
// has to come before the helpers that look inside the group, because the pointer is null until
// then.
class Group : public Combat {
protected:
    SceneObject* group = nullptr;
    SceneObject* player = nullptr;
    PlayerRotationController* rotation = nullptr;
    // Counts raises of a channel. SetUp starts both counters before a group is made, so a clear
    // raised by the spawn itself would be seen.
    Raises* clears = nullptr;
    Raises* ends = nullptr;

    void SetUp() override {
        Combat::SetUp();
        ASSERT_TRUE(db->LoadText("group.json", GroupContent))
            << (db->errors().empty() ? "" : db->errors().back().ToString());
        // The trigger is 1 unit deep, so at z = -5 the player starts well outside it.
        player = &Spawn("Player", {0, 0, -5});
        rotation = player->GetComponent<PlayerRotationController>();
        clears = &Listen("OnTargetGroupClear");
        ends = &Listen("OnSlowMotionEnd");
    }
    void Make(const char* tmpl) {
        group = &Spawn(tmpl, Vectors::zero);
        // Gives the spawned group and its enemies time to run before the test acts on them.
        engine.Advance(0.3f);
    }
    // Sets the position directly instead of walking. The frames after it let physics notice the
    // overlap and the group react to it.
    void Enter() {
        player->transform().SetPosition({0, 0, 0});
        engine.AdvanceFrames(2);
    }
    void Leave() {
        player->transform().SetPosition({0, 0, -5});
        engine.AdvanceFrames(2);
    }
    // Kills through the enemy's own damage handler, so the group learns of it the way it would in
    // play. The tick lets the reaction show before the test looks.
    void Kill(const char* enemy) {
        Child(*group, enemy).GetComponent<EnemyDamageHandler>()->Die(1.0f, 10.0f);
        engine.Tick(Engine::TestFrame);
    }
    // The rotation target is a child of the enemy, so its parent is what compares equal to
    // Enemy(). Call it only while something is aimed at.
    Transform* AimedAt() const { return rotation->rotationTarget()->parent(); }
    Transform* Enemy(const char* name) { return &Child(*group, name).transform(); }
    // Reads the flag on the model's animator, which is what the player visibly does, not the
    // group's own state.
    bool Attacking() { return Child(*player, "Model").GetComponent<Animator>()->GetBool("IsAttacking"); }
    // Finds the component on the root of EmptyGroup as well as on the Volume child of TestGroup.
    TargetGroup& Component() { return *group->GetComponentInChildren<TargetGroup>(); }
};

// Walks one group through its whole life: entry, three deaths out of order, one clear, the delayed
// follow-up and a second entry that does nothing.
TEST_F(Group, AimsAtEachNextLivingEnemyClearsOnceAndFollowsUpOnRealTime) {
    Make("TestGroup");
    EXPECT_FALSE(Attacking());
    Enter();
    EXPECT_EQ(AimedAt(), Enemy("Enemy A"));
    EXPECT_TRUE(Attacking());
    EXPECT_TRUE(rotation->isRight());
    Kill("Enemy A");
    EXPECT_EQ(AimedAt(), Enemy("Enemy B"));
    Kill("Enemy C"); // out of order: the aim stays on the first living one
    EXPECT_EQ(AimedAt(), Enemy("Enemy B"));
    // Two of three are dead, so the group is not clear yet.
    EXPECT_EQ(clears->count, 0);
    Kill("Enemy B");
    EXPECT_EQ(clears->count, 1);
    // The clear slows time to a fifth, which is what sets real and scaled time apart for the
    // checks below.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The follow-up is measured against this count, so earlier raises do not matter.
    const int endsBefore = ends->count;

    // The follow-up waits a second of real time although time runs at a fifth.
    engine.Advance(0.95f);
    // 0.95 s of real time is only 0.19 scaled seconds. Counted in scaled time, the delay of 1
    // would last five real seconds and the check after the next 0.1 s would fail.
    EXPECT_EQ(ends->count, endsBefore);
    EXPECT_TRUE(Attacking()) << "the aim is still fading";
    engine.Advance(0.1f);
    EXPECT_EQ(ends->count, endsBefore + 1);
    EXPECT_FALSE(Attacking());
    // The new scale shows after one more update.
    engine.Tick(Engine::TestFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "normal time at once";
    // The group switches its trigger off once it is done, so walking in again reaches nothing.
    EXPECT_FALSE(group->GetComponentInChildren<Collider>()->enabled());
    Leave();
    Enter();
    // Longer than the delay of 1 s, so a second follow-up would have shown up by now.
    engine.Advance(1.5f);
    EXPECT_EQ(clears->count, 1);
    EXPECT_EQ(ends->count, endsBefore + 1);
}

// Deaths count without the player having entered, so the third one clears the group. The later
// entry finds no living enemy and must not clear it again, which would start a second follow-up.
TEST_F(Group, AGroupThatDiedBeforeEntryClearsOnceEvenIfEnteredWithinItsDelay) {
    Make("TestGroup");
    Kill("Enemy A");
    Kill("Enemy B");
    Kill("Enemy C");
    EXPECT_EQ(clears->count, 1) << "cleared by its last death, not entered";
    EXPECT_FALSE(Attacking()) << "nobody was aimed";
    engine.Advance(0.5f);
    Enter(); // within the delay: its collider is still enabled
    // Runs past the end of a delay that started at the entry, so a second follow-up would bring
    // ends to 2.
    engine.Advance(1.5f);
    EXPECT_EQ(clears->count, 1);
    EXPECT_FALSE(Attacking());
    EXPECT_EQ(ends->count, 1) << "one follow-up";
}

// With no targets, no death can clear the group; entry is the only thing left that can. The check
// before Enter shows that spawning alone does not.
TEST_F(Group, AGroupWithoutEnemiesClearsOnEntry) {
    Make("EmptyGroup");
    EXPECT_EQ(clears->count, 0);
    Enter();
    EXPECT_EQ(clears->count, 1);
    EXPECT_TRUE(Component().cleared());
    // Just over the delay of 1 s.
    engine.Advance(1.1f);
    EXPECT_EQ(ends->count, 1);
}

} // namespace
