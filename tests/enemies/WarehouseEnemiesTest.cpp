// The warehouse's own enemy kinds on the shipped templates and real Bullet: the blast-thrown
// worker answers a barrel with its own reaction, the advancing stabber walks out at the bowman.
#include "enemies/EnemyController.h"
#include "enemies/EnemyDamageHandler.h"
#include "environment/ExplosiveBarrel.h"
#include "platform/physics/Rigidbody.h"
#include "support/CombatFixture.h"

#include <algorithm>

using namespace CombatTest;
using namespace Norvane::Game::Enemy;
using Norvane::Game::Environment::ExplosiveBarrel;

namespace {

const char* const Spine = "mixamorig:Spine1";

class WarehouseEnemies : public Combat {
protected:
    // How far the spine of `kind`, standing 1.5 m from a barrel that goes off, ends up from where
    // it stood, along the line away from the barrel.
    float ThrownBy(const char* kind) {
        SceneObject& enemy = Spawn(kind, {1.5f, 0.0f, 0.0f}, -90.0f);
        engine.AdvanceFrames(2);
        SceneObject& spine = Child(enemy, Spine);
        const float before = spine.transform().position().x;
        ExplosiveBarrel* barrel = Spawn("PropBarrel", {0.0f, 0.5f, 0.0f}).GetComponent<ExplosiveBarrel>();
        EXPECT_NE(barrel, nullptr);
        if (!barrel) return 0.0f;
        engine.AdvanceFrames(1);
        barrel->Explode();
        engine.Advance(3.0f);
        EXPECT_TRUE(enemy.GetComponent<EnemyController>()->IsDead()) << kind;
        const float thrown = spine.transform().position().x - before;
        engine.scene().Destroy(enemy);
        engine.scene().Destroy(barrel->sceneObject());
        engine.AdvanceFrames(1);
        return thrown;
    }
};

TEST_F(WarehouseEnemies, ABlastThrowsTheWorkerFarFurtherThanItPushesAnOrdinaryEnemy) {
    const float ordinary = ThrownBy("Enemy");
    const float worker = ThrownBy("BlastThrownEnemy");
    // The worker's spine takes the blast's push; the ordinary enemy only falls where it stood.
    EXPECT_GT(worker, 1.5f);
    EXPECT_GT(worker, 2.0f * std::max(ordinary, 0.1f)) << "ordinary " << ordinary;
}

TEST_F(WarehouseEnemies, TheAdvancingStabberWalksOnceTheBowmanIsNearAndStopsWhenKilled) {
    SceneObject& holder = Spawn("AdvancingStabber", {4.0f, 0.0f, 0.0f}, -90.0f);
    SceneObject& stabber = Child(holder, "Enemy");
    engine.Advance(1.0f);
    EXPECT_NEAR(stabber.transform().position().x, 4.0f, 1e-3f) << "it waits for the bowman";

    SceneObject& bowman = engine.scene().CreateObject("Bowman");
    bowman.SetTag("Player");
    bowman.SetLayer(Platform::Layers::NameToLayer("Player")); // the only layer an enemy's sense meets
    bowman.transform().SetPosition({0.0f, 0.0f, 0.0f});
    bowman.AddComponent<SphereCollider>().SetIsTrigger(true);
    engine.Advance(1.5f);
    const float walked = 4.0f - stabber.transform().position().x;
    EXPECT_GT(walked, 0.5f) << "it walks out at the bowman";

    stabber.GetComponent<EnemyDamageHandler>()->Die(1.0f, 0.0f);
    const float stopped = stabber.transform().position().x;
    engine.Advance(1.0f);
    EXPECT_NEAR(stabber.transform().position().x, stopped, 0.05f);
}

} // namespace
