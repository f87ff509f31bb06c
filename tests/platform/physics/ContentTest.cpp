// The physics types as content reads them: a scene of bodies, colliders and a joint, and the
// settings asset with gravity and the layer collision matrix.
#include "PhysicsTestSupport.h"
#include "platform/content/AssetDatabase.h"
#include "platform/physics/PhysicsSettings.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace PhysicsTest;
using Content::AssetDatabase;

namespace {

// Flattens the load errors to text in the order the database holds them. The loads that must
// succeed print it on failure, and the broken asset below searches its first entry.
std::vector<std::string> Messages(const AssetDatabase& db) {
    std::vector<std::string> out;
    for (const auto& e : db.errors())
        out.push_back(e.ToString());
    return out;
}

} // namespace

TEST(PhysicsContent, SceneOfBodiesCollidersAndAJointLoadsAndRuns) {
    Engine engine;
    AssetDatabase db;
    // Ground has no Rigidbody, so it is a fixed collider whose top is at -0.5 + 1/2 = 0. Sensor
    // stands on the ball's line of fall, so the ball reaching the ground also shows that a trigger
    // does not hold it up.
    ASSERT_TRUE(db.LoadSceneText("content/physics.json", R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Ball", "position": [0, 2, 0],
         "components": [{"type": "Rigidbody", "mass": 2, "drag": 0.1, "constraints": "FreezeRotation"},
                        {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]}]},
        {"name": "Door", "position": [5, 1, 0],
         "components": [{"type": "Rigidbody", "useGravity": false},
                        {"type": "CapsuleCollider", "radius": 0.1, "height": 1, "direction": 0, "center": [0.5, 0, 0]},
                        {"type": "HingeJoint", "axis": [0, 1, 0],
                         "useSpring": true, "spring": {"spring": 50, "damper": 5, "targetPosition": 90}}]},
        {"name": "Sensor", "position": [0, 0.5, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true}]}]})",
                                 engine.scene()))
        << ::testing::PrintToString(Messages(db));
    SceneObject* ball = engine.scene().Find("Ball");
    ASSERT_NE(ball, nullptr);
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    // Asked for by the base type, so the lookup has to find the BoxCollider as a Collider.
    EXPECT_TRUE(engine.scene().Find("Sensor")->GetComponent<Collider>()->isTrigger());

    // Falling 2 m takes about 0.64 s, which leaves the ball time to come to rest and the door's
    // damped spring time to settle.
    engine.Advance(2.0f);
    // The sphere's centre is 0.25 above the ball's origin and its radius is 0.25, so the origin
    // itself ends at 0 when the sphere touches the ground.
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.02f); // its sphere rests on the ground
    auto* door = engine.scene().Find("Door")->GetComponent<HingeJoint>();
    EXPECT_FLOAT_EQ(door->spring().spring, 50.0f);
    // The hinge names no connected body, so the angle is against the world. Its axis is vertical
    // and the door has no gravity, so no sag pulls it off the 90 degree target.
    EXPECT_NEAR(door->angle(), 90.0f, 3.0f);
}

TEST(PhysicsContent, SettingsApplyGravityTriggerQueriesAndTheLayerMatrix) {
    Engine engine;
    // The layers need their names before the load, because the asset refers to them by name and an
    // unknown name fails it.
    Layers::SetName(8, "Arrow");
    Layers::SetName(9, "Target");
    Layers::SetName(10, "Wall");
    AssetDatabase db;
    ASSERT_TRUE(db.LoadText("content/physics.json", R"({"assets": [
        {"type": "PhysicsSettings", "name": "Physics", "gravity": [0, -5, 0], "queriesHitTriggers": false,
         "layerCollisions": [{"layers": "Arrow", "ignore": ["Target", "Wall"]}]}]})"))
        << ::testing::PrintToString(Messages(db));
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -5.0f, 0.0f));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    // Asked in the reverse of the asset's order: one entry for Arrow has to set the pair both
    // ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
    // Sharing Arrow's ignore list does not make Target and Wall ignore each other.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    // A fresh database, so the first error can only come from this load.
    AssetDatabase bad;
    EXPECT_FALSE(bad.LoadText("content/bad.json", R"({"assets": [
        {"type": "PhysicsSettings", "name": "Broken", "layerCollisions": [{"layers": "Nowhere"}]}]})"));
    // Stops the test here if there is no error, since the next checks index the first one.
    ASSERT_FALSE(bad.errors().empty());
    EXPECT_NE(Messages(bad)[0].find("content/bad.json"), std::string::npos);
    EXPECT_NE(Messages(bad)[0].find("Nowhere"), std::string::npos);
    for (int l : {8, 9, 10})
        Layers::SetName(l, "");
}
