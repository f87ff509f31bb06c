/*
 * Checks the two ways loot reaches the player: loose items he walks through, which are stowed on
 * his back and paid for, and the heist's loot objects, which his picking animation takes one by
 * one after the alarm starts. Small templates replace the full player and level, while the
 * animator, the loot and the channels come from the game content. The animation itself triggers
 * Pick and Release, so the tests mostly advance time and look at parents, active flags and the
 * money. The last release raises OnAlarmStop, which ends the heist.
 */
#include "HeistFixture.h"
#include "heist/PlayerHeistController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace HeistTest;
using Norvane::Game::PlayerHeistController;
using Platform::Vector3;

namespace {

// The parts of the player and the level the loot needs: a hand and a spine, the player's
// animator with its picking loop, and the level's heist object.
const char* Stand_ins = R"({ "assets": [
  { "type": "Template", "name": "TestPlayer", "tag": "Player", "components": [
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
    { "type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0] },
    { "type": "Animator", "controller": "@PlayerAnimator" },
    { "type": "PlayerHeistController", "_onAlarmStart": "@OnAlarmStart", "_onAlarmStop": "@OnAlarmStop",
      "_hand": "#Hand", "_objectsToStealReference": "@LootReference" },
    { "type": "ItemPickUpController", "_audioData": "@LootPickUp", "_currentMoney": "@DisplayedMoney",
      "_levelHandler": "@LevelHandler", "_hand": "#Hand", "_spine": "#Spine", "_positionOffset": [0, 0.1, -0.25] } ],
   "children": [ { "name": "Hand", "position": [0.3, 1.1, 0.3] }, { "name": "Spine", "position": [0, 1.3, 0] } ] },
  { "type": "Template", "name": "TestHeist", "components": [
    { "type": "HeistController", "_onAlarmStart": "@OnAlarmStart", "_levelHandler": "@LevelHandler",
      "_currentMoney": "@DisplayedMoney" } ] },
  { "type": "Template", "name": "EmptyLoot", "components": [ { "type": "ReferenceSetter", "_reference": "@LootReference" } ] }
] })";

class Loot : public Heist {
protected:
    void SetUp() override {
        Heist::SetUp();
        if (HasFatalFailure()) return;
        // Loaded after the base content because the templates refer to its assets by name, such as
        // the animator and the alarm channels.
        ASSERT_TRUE(db.LoadText("stand-ins.json", Stand_ins))
            << (db.errors().empty() ? "" : db.errors().front().ToString());
    }
    float Money() { return db.Find<FloatVariable>("DisplayedMoney")->Value(); }
    Platform::SceneObject& SpawnPlayer(const Vector3& at) {
        Platform::SceneObject& p = Place("TestPlayer");
        p.transform().SetPosition(at);
        // The tests that need loot place it before calling this, so its reference can be set by
        // the time the player starts.
        engine.AdvanceFrames(2);
        return p;
    }
};

TEST_F(Loot, TheAlarmRaisesTheMoneyByTheHeistAmountOverThreeSeconds) {
    Place("TestHeist");
    engine.AdvanceFrames(1);
    Channel("OnAlarmStart").Invoke();
    engine.Advance(1.5f);
    EXPECT_GT(Money(), 1000.0f);
    EXPECT_LT(Money(), 1250.0f);
    // This makes 3.05 s in all, just past the three seconds; the sum of 1000 and the level's 250
    // must then be met without overshoot.
    engine.Advance(1.55f);
    EXPECT_FLOAT_EQ(Money(), 1250.0f);
}

TEST_F(Loot, ALooseItemWalkedThroughIsStowedAndPaid) {
    struct Case {
        const char* what;
        bool destroyedInHand;
        float money;
    } cases[] = {{"an item stowed", false, 1250.0f}, {"an item destroyed before stowing", true, 1000.0f}};
    for (const Case& c : cases) {
        db.Find<FloatVariable>("DisplayedMoney")->SetValue(1000.0f);
        Platform::SceneObject& bag = Place("MoneyBag");
        bag.transform().SetPosition({0, 0.3f, 2});
        Platform::SceneObject& player = SpawnPlayer({0, 0, -2});
        // Turns false once the object is destroyed. The plain reference bag would then dangle, so
        // the later checks that use it are guarded by item.
        Platform::Ref<Platform::SceneObject> item(&bag);

        // The player starts four units from the bag, so it is this move onto its place that brings
        // on the pickup.
        player.transform().SetPosition({0, 0, 2});
        engine.AdvanceFrames(3);
        ASSERT_EQ(bag.transform().parent(), player.transform().Find("Hand")) << c.what;
        EXPECT_EQ(bag.transform().localPosition(), Vector3(0.0f)) << c.what;
        if (c.destroyedInHand) engine.scene().Destroy(bag);

        // By now the bag has passed from the hand to the spine. Its final offset, the
        // _positionOffset of the player template, is only checked half a second later.
        engine.Advance(0.75f);
        if (item) {
            EXPECT_EQ(bag.transform().parent(), player.transform().Find("Spine")) << c.what;
            const Vector3 angles = bag.transform().localEulerAngles();
            EXPECT_NEAR(angles.x, 270.0f, 0.5f) << c.what;
            EXPECT_NEAR(angles.y, 270.0f, 0.5f) << c.what;
        }
        engine.Advance(0.5f);
        if (item) {
            EXPECT_NEAR(glm::distance(bag.transform().localPosition(), Vector3(0, 0.1f, -0.25f)), 0.0f,
                        1e-4f);
            // Carried out of the player's volume and back in, the bag is not paid twice.
            bag.transform().SetParent(nullptr);
            // Six units from the player, well outside the 0.4 radius of his trigger. The 1.5 s
            // wait after the return is longer than the 1.25 s the first pickup was given.
            bag.transform().SetPosition({0, 0.3f, 8});
            engine.AdvanceFrames(3);
            bag.transform().SetPosition({0, 0.3f, 2});
            engine.Advance(1.5f);
        }
        EXPECT_FLOAT_EQ(Money(), c.money) << c.what;
        engine.scene().Destroy(player);
        // The bag was detached from the player, so it outlives him and would otherwise still lie
        // in the path of the second case.
        if (item) engine.scene().Destroy(bag);
        engine.AdvanceFrames(1);
    }
}

TEST_F(Loot, ThePickingAnimationTakesEachLootObjectAndTheLastRaisesAlarmStop) {
    Platform::SceneObject& loot = Place("Loot");
    Platform::SceneObject& player = SpawnPlayer({0, 0, -1});
    auto* heist = player.GetComponent<PlayerHeistController>();
    auto* animator = player.GetComponent<Platform::Animator>();
    ASSERT_EQ(heist->lootCount(), 3);
    // Collected before the alarm, because picking moves the objects from the loot to the hand and
    // so changes the child list.
    std::vector<Platform::SceneObject*> objects;
    for (Platform::Transform* t : loot.transform().children())
        objects.push_back(&t->sceneObject());

    // Filled inside the raise, so it shows the objects as they were at that very moment. Three
    // entries also prove a single raise; a second one would make six.
    std::vector<bool> activeAtStop;
    Channel("OnAlarmStop").Subscribe(Norvane::Action<>::Of([&] {
        for (Platform::SceneObject* o : objects)
            activeAtStop.push_back(o->activeSelf());
    }));
    Channel("OnAlarmStart").Invoke();
    EXPECT_TRUE(animator->GetBool(PlayerHeistController::IsPicking));

    // The picking loop takes 1.2 s: Pick at 0.4 s, Release at 1.0 s.
    engine.Advance(0.6f);
    EXPECT_EQ(objects[0]->transform().parent(), player.transform().Find("Hand"));
    EXPECT_TRUE(objects[0]->activeSelf());
    engine.Advance(0.5f);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_EQ(heist->currentObject(), 1);
    // Now 3.2 s in. The releases fall at 1.0, 2.2 and 3.4 s, so two objects are gone and the
    // third, picked at 2.8 s, is not yet released.
    engine.Advance(2.1f);
    EXPECT_EQ(heist->currentObject(), 2);
    EXPECT_TRUE(activeAtStop.empty()) << "not before the last release";

    engine.Advance(0.4f);
    EXPECT_EQ(activeAtStop, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(animator->GetBool(PlayerHeistController::IsPicking));

    // Once all is taken, further calls do nothing.
    const Vector3 where = objects[2]->transform().position();
    heist->Pick();
    heist->Release();
    engine.Advance(0.3f);
    EXPECT_EQ(activeAtStop.size(), 3u);
    EXPECT_EQ(objects[2]->transform().position(), where);
}

TEST_F(Loot, ABowmanStillAimingAtAnEnemyLeftBehindPicksTheLootToo) {
    // An encounter not cleared leaves the bow drawn; the picking must not wait for a clear that
    // can no longer come, or the heist never ends.
    Place("Loot");
    Platform::SceneObject& player = SpawnPlayer({0, 0, -1});
    auto* animator = player.GetComponent<Platform::Animator>();
    int& stops = CountRaises("OnAlarmStop");
    animator->SetBool(Platform::Animator::StringToHash("RightSide"), true);
    animator->SetBool(Platform::Animator::StringToHash("IsAttacking"), true);
    engine.Advance(0.5f);
    // Makes sure the aim state is really entered; otherwise the test could pass without covering
    // its case.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("AimRight"));
    Channel("OnAlarmStart").Invoke();
    // The third release comes 3.4 s into the picking; the rest of the 4 s leaves room for the
    // change from aiming to picking.
    engine.Advance(4.0f);
    EXPECT_EQ(stops, 1) << "all the loot taken";
    EXPECT_FALSE(animator->GetBool(PlayerHeistController::IsPicking));
}

TEST_F(Loot, WithNoLootTheAlarmIsNeverStoppedByThePlayer) {
    // This template has a ReferenceSetter but no children, which gives a loot count of zero.
    Place("EmptyLoot");
    Platform::SceneObject& player = SpawnPlayer({0, 0, -1});
    int& stops = CountRaises("OnAlarmStop");
    auto* heist = player.GetComponent<PlayerHeistController>();
    EXPECT_EQ(heist->lootCount(), 0);
    heist->Pick();
    heist->Release();
    EXPECT_EQ(stops, 0);
}

} // namespace
