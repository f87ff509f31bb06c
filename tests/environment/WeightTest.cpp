/*
 * Checks that a falling weight, released by an arrow hitting its trap, kills the living guards
 * below once each. Kills are counted through the OnEnemyKill channel, which the fixture subscribes
 * to after loading the assets. A guard carries three colliders, its capsule, a wide trigger sphere
 * and a limb with the same tag, so counting raises shows whether one guard is hit more than once.
 */
#include "EnvironmentFixture.h"
#include "core/SimpleEvent.h"
#include "enemies/EnemyDamageHandler.h"

using namespace EnvironmentTest;
using Norvane::Action;
using Norvane::Game::Enemy::EnemyDamageHandler;

namespace {

class Crushing : public Environment {
protected:
    void SetUp() override {
        Load(R"({"assets": [
          {"type": "SimpleEvent", "name": "OnEnemyKill"},
          {"type": "Template", "name": "Guard", "tag": "Target", "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "SphereCollider", "isTrigger": true, "radius": 3, "center": [0, 1, 0]},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "EnemyDamageHandler", "_health": 3, "_onEnemyKill": "@OnEnemyKill"}],
           "children": [{"name": "Limb", "tag": "Target", "position": [0, 1.6, 0], "components": [
             {"type": "SphereCollider", "radius": 0.15},
             {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]},
          {"type": "Template", "name": "Trap", "children": [
            {"name": "Trap", "position": [0, 5, 0], "components": [
              {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
              {"type": "WeightTrap", "_weight": "#Weight", "_distance": 3.5, "_speed": 8}]},
            {"name": "Weight", "position": [0, 4, 0], "rotation": [-90, 0, 0], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [2.4, 1, 1]},
              {"type": "Weight"}]}]}]})");
        Channel("OnEnemyKill").Subscribe(Action<>::Of([this] { ++kills; }));
    }
    int kills = 0;
};

} // namespace

// The weight's box is 2.4 wide and reaches x = 1.2 on both sides. The capsules of left and right
// span 0.4 to 1.0 and lie under it, while that of aside begins at 2.2. The sphere of aside, 3 in
// radius, does reach into the path and must not count.
TEST_F(Crushing, TheWeightCrushesEachLivingEnemyItMeetsOnceAndPassesTheDead) {
    Spawn("Trap");
    EnemyDamageHandler& left = *Spawn("Guard", {-0.7f, 0.0f, 0.0f}).GetComponent<EnemyDamageHandler>();
    EnemyDamageHandler& right = *Spawn("Guard", {0.7f, 0.0f, 0.0f}).GetComponent<EnemyDamageHandler>();
    EnemyDamageHandler& dead = *Spawn("Guard", {0.0f, 0.0f, 0.0f}).GetComponent<EnemyDamageHandler>();
    // Beside the weight's path, but well within its own awareness sphere.
    EnemyDamageHandler& aside = *Spawn("Guard", {2.5f, 0.0f, 0.0f}).GetComponent<EnemyDamageHandler>();
    engine.Tick(Engine::TestFrame);
    // Killed by hand first, which accounts for one kill; left and right bring the total to 3.
    dead.Die(1.0f, 10.0f);
    ASSERT_EQ(kills, 1);

    SceneObject& arrow = Body("Arrow", "Arrow", {-1.0f, 5.0f, 0.0f}, false, {0.3f, 0.05f, 0.05f});
    arrow.GetComponent<Rigidbody>()->SetVelocity({8.0f, 0.0f, 0.0f});
    engine.Advance(1.5f);
    EXPECT_TRUE(left.isDead());
    EXPECT_TRUE(right.isDead());
    EXPECT_FALSE(aside.isDead());
    EXPECT_EQ(kills, 3) << "each living guard once, the dead one not again, limbs not at all";
}
