/*
 * Runs exploding barrels, breakable crates and a falling weight in a live physics scene. SetUp
 * loads the barrel and crate templates for each test; the test then places bodies or victims
 * around them, advances the engine and reads the outcome from component flags, active children,
 * velocities and positions. Blasts and contacts take effect only while the engine steps, so a test
 * has to tick between causing an event and checking it. ExplodeProbe stands in for a blast victim
 * where the number of calls matters.
 */
#include "EnvironmentFixture.h"
#include "environment/ExplosiveBarrel.h"
#include "environment/FragmentedObject.h"
#include "environment/WeightTrap.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <glm/geometric.hpp>

using namespace EnvironmentTest;
using Norvane::Game::Environment::ExplosiveBarrel;
using Norvane::Game::Environment::FragmentedObject;

namespace {

// A static barrel on the default layer; its blast reaches the default layer only.
const char* Barrel = R"({"type": "Template", "name": "Barrel", "components": [
    {"type": "CapsuleCollider", "radius": 0.35, "height": 1.0},
    {"type": "MeshFilter", "primitive": "Barrel"},
    {"type": "MeshRenderer"},
    {"type": "ExplosiveBarrel", "_radius": 2.5, "_layerMask": ["Default"],
     "_explosionParticles": "#Fire:ParticleSystem"}],
  "children": [{"name": "Fire", "components": [
    {"type": "ParticleSystem", "playOnAwake": false, "looping": false, "rateOverTime": 0,
     "bursts": [{"time": 0, "count": 10}]}]}]})";

// Two halves pivoted at the crate's centre, each a light body whose collider sits on its side.
const char* Crate = R"({"type": "Template", "name": "Crate", "children": [
  {"name": "Intact", "components": [
    {"type": "BoxCollider"},
    {"type": "BoxCollider", "isTrigger": true, "size": [1.2, 1.2, 1.2]},
    {"type": "FragmentedObject", "_fragments": "#Fragments"}]},
  {"name": "Fragments", "active": false, "children": [
    {"name": "Left", "components": [
      {"type": "BoxCollider", "center": [-0.25, 0, 0], "size": [0.5, 1, 1]},
      {"type": "Rigidbody", "mass": 0.1}]},
    {"name": "Right", "components": [
      {"type": "BoxCollider", "center": [0.25, 0, 0], "size": [0.5, 1, 1]},
      {"type": "Rigidbody", "mass": 0.1}]}]}]})";

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and
// asset database and no object left over from another.
class Props : public Environment {
protected:
    // The three templates are joined into one "assets" document. EnemyCrate needs no pieces under
    // Fragments, since its only test looks at which child is active.
    void SetUp() override {
        Load(std::string(R"({"assets": [)") + Barrel + "," + Crate + R"(,
          {"type": "Template", "name": "EnemyCrate", "children": [
            {"name": "Intact", "components": [
              {"type": "BoxCollider", "isTrigger": true},
              {"type": "FragmentedObject", "_fragments": "#Fragments", "_interactWithEnemy": true}]},
            {"name": "Fragments", "active": false}]}]})");
    }
    ExplosiveBarrel& BarrelAt(const Vector3& position) {
        return *Spawn("Barrel", position).GetComponent<ExplosiveBarrel>();
    }
    // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and a 1 m crate
    // spawned at y = 0.5 stands exactly on it.
    SceneObject& Ground() {
        SceneObject& g = engine.scene().CreateObject("Ground");
        g.transform().SetPosition({0.0f, -0.5f, 0.0f});
        g.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
        return g;
    }
    // A solid 0.4 m box without a Rigidbody, so it stays where it is put; the caller adds whatever
    // should react to the blast.
    SceneObject& Victim(const std::string& name, const Vector3& position) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(Vector3(0.4f));
        return o;
    }
};

} // namespace

// The speeds bracket the threshold: 0.9 and 0.5 m/s must leave the barrel whole, 1.5 m/s must set
// it off, while Arrow and Player manage it at 0.3 m/s.
TEST_F(Props, ABarrelGoesOffForArrowsAndThePlayerAtAnySpeedAndForOthersFromOneMetrePerSecond) {
    struct Case {
        const char* tag;
        float speed;
        bool explodes;
    } cases[] = {
        {"Arrow", 0.3f, true},    {"Player", 0.3f, true},  {"Untagged", 0.5f, false},
        {"Untagged", 1.5f, true}, {"Target", 0.9f, false},
    };
    std::vector<ExplosiveBarrel*> barrels;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Barrels stand 5 m apart, twice the blast radius of 2.5 m, so one going off cannot
        // disturb its neighbour's case.
        const Vector3 at(0.0f, 0.0f, 5.0f * static_cast<float>(i));
        barrels.push_back(&BarrelAt(at));
        // The body starts clear of the barrel: 0.75 m less the capsule's 0.35 m and the box's half
        // width of 0.15 m leaves a 0.25 m gap. Even at 0.3 m/s that closes in about 0.83 s, well
        // inside the 2 s run.
        SceneObject& body = Body(cases[i].tag, cases[i].tag, at + Vector3(-0.75f, 0.0f, 0.0f));
        body.GetComponent<Rigidbody>()->SetVelocity({cases[i].speed, 0.0f, 0.0f});
    }
    // The records belong to Haptics itself rather than to this test's engine, so patterns left by
    // earlier tests would spoil the count below.
    Haptics::ClearRecords();
    engine.Advance(2.0f);
    int patterns = 0;
    for (const HapticRecord& r : Haptics::records())
        patterns += r.kind == HapticRecord::Kind::Pattern;
    int exploded = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ExplosiveBarrel& barrel = *barrels[i];
        EXPECT_EQ(barrel.exploded(), c.explodes) << c.tag << " at " << c.speed;
        // An exploded barrel vanishes but keeps its object for the fire.
        EXPECT_EQ(barrel.GetComponent<Collider>()->enabled(), !c.explodes) << c.tag;
        EXPECT_EQ(barrel.GetComponent<MeshRenderer>()->enabled(), !c.explodes) << c.tag;
        EXPECT_EQ(barrel.GetComponentInChildren<ParticleSystem>()->particleCount() > 0, c.explodes) << c.tag;
        exploded += c.explodes;
    }
    // One haptic pattern for each explosion, so three for this table; the two barrels that stay
    // whole must add none.
    EXPECT_EQ(patterns, exploded);
}

// Each victim isolates one rule of the blast: reach, number of colliders, layer, trigger volumes,
// and a disabled first explodable.
TEST_F(Props, TheBlastCallsTheFirstEnabledExplodableOfEachColliderInReachOnTheNextUpdate) {
    ExplosiveBarrel& barrel = BarrelAt(Vector3(0.0f));
    ExplodeProbe& near = Victim("Near", {1.0f, 0.0f, 0.0f}).AddComponent<ExplodeProbe>();
    SceneObject& twice = Victim("Two colliders", {0.0f, 0.0f, 1.5f});
    twice.AddComponent<SphereCollider>().SetCenter({0.0f, 0.5f, 0.0f});
    ExplodeProbe& two = twice.AddComponent<ExplodeProbe>();
    // The near face of this 0.4 m box is at 2.8 m, outside the 2.5 m radius, so even its edge is
    // out of reach.
    ExplodeProbe& far = Victim("Far", {3.0f, 0.0f, 0.0f}).AddComponent<ExplodeProbe>();
    SceneObject& masked = Victim("Other layer", {-1.0f, 0.0f, 0.0f});
    masked.SetLayer(9);
    ExplodeProbe& other = masked.AddComponent<ExplodeProbe>();
    SceneObject& volume = Victim("Trigger", {0.0f, 0.0f, -1.0f});
    volume.GetComponent<BoxCollider>()->SetIsTrigger(true);
    ExplodeProbe& trigger = volume.AddComponent<ExplodeProbe>();

    // A shielded enemy: its first explodable (the damage handler) is disabled while the shield
    // holds, and the shield re-arms it as it breaks. The same blast must not reach the enemy.
    SceneObject& enemy = Victim("Shielded", {-1.0f, 0.0f, 1.0f});
    // The order of the two AddComponent calls matters: the disabled probe must come first on the
    // object for the case to mean anything.
    ExplodeProbe& handler = enemy.AddComponent<ExplodeProbe>();
    handler.SetEnabled(false);
    ExplodeProbe& second = enemy.AddComponent<ExplodeProbe>();
    SceneObject& shieldObject = Victim("Shield", {-1.0f, 0.0f, 0.4f});
    shieldObject.transform().SetParent(&enemy.transform());
    ExplodeProbe& shield = shieldObject.AddComponent<ExplodeProbe>();
    // Enabling the handler in the middle of the blast is the trap: if the blast checked the enemy
    // only after calling the shield, it would find the handler enabled and call it.
    shield.onExplode = [&handler] { handler.SetEnabled(true); };
    engine.Tick(Engine::TestFrame);

    barrel.Explode();
    EXPECT_EQ(near.calls, 0) << "the blast waits for the next update";
    engine.Tick(Engine::TestFrame);
    EXPECT_EQ(near.calls, 1);
    EXPECT_EQ(near.origins, std::vector<std::string>{"Barrel"});
    EXPECT_EQ(two.calls, 2) << "once per collider";
    EXPECT_EQ(far.calls, 0);
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(trigger.calls, 0);
    EXPECT_EQ(shield.calls, 1);
    // The shield has run by now, so the handler is enabled, yet it was not called.
    EXPECT_EQ(handler.calls, 0);
    // This probe was enabled throughout, so its zero shows that the blast does not move on to the
    // next explodable on the same object.
    EXPECT_EQ(second.calls, 0) << "a disabled first explodable passes the object over";

    barrel.Explode();
    engine.Advance(0.5f);
    EXPECT_EQ(near.calls, 1) << "a barrel blows once";
}

TEST_F(Props, ABarrelBesideAnotherGoesOffOnlyWhenDebrisStrikesIt) {
    ExplosiveBarrel& first = BarrelAt(Vector3(0.0f));
    // Two radii of 0.35 m make 0.70 m, so at 0.72 m the barrels stand 2 cm apart: deep inside the
    // blast radius but not touching. Only the blast could set off the second one here, and it must
    // not.
    ExplosiveBarrel& second = BarrelAt({0.72f, 0.0f, 0.0f});
    engine.Tick(Engine::TestFrame);
    first.Explode();
    engine.Advance(1.0f);
    EXPECT_TRUE(first.exploded());
    EXPECT_FALSE(second.exploded());

    SceneObject& debris = Body("Debris", "Untagged", {1.5f, 0.0f, 0.0f});
    // Untagged debris needs at least 1 m/s, and 2 m/s is clearly above that. It has 0.28 m to
    // cover, about 0.14 s.
    debris.GetComponent<Rigidbody>()->SetVelocity({-2.0f, 0.0f, 0.0f});
    engine.Advance(1.0f);
    EXPECT_TRUE(second.exploded());
}

// The Target tag plays the enemy: it breaks only the crate with _interactWithEnemy set. The last
// case adds an exception to the name, as a walker whose own collider is a trigger breaks nothing.
TEST_F(Props, ABreakableIgnoresEnemiesUnlessToldAndBreaksForAnythingElse) {
    struct Case {
        const char* crate;
        const char* tag;
        bool breaks;
        bool volume = false; // the walker's collider is itself a trigger
    } cases[] = {
        {"Crate", "Target", false},     {"Crate", "Arrow", true},           {"Crate", "Player", true},
        {"EnemyCrate", "Target", true}, {"Crate", "Untagged", false, true},
    };
    std::vector<SceneObject*> crates;
    std::vector<SceneObject*> walkers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vector3 at(5.0f * static_cast<float>(i), 0.0f, 0.0f);
        crates.push_back(&Spawn(cases[i].crate, at));
        // Walkers begin 3 m in front of the crate, outside its volume, so that the later move
        // counts as an entry.
        walkers.push_back(&Body(cases[i].tag, cases[i].tag, at + Vector3(0.0f, 0.0f, -3.0f), true));
        walkers.back()->GetComponent<BoxCollider>()->SetIsTrigger(cases[i].volume);
    }
    // Lets physics see the walkers outside first; the jump onto the crate's centre follows.
    engine.Advance(0.1f);
    for (SceneObject* walker : walkers)
        walker->transform().SetPosition(walker->transform().position() + Vector3(0.0f, 0.0f, 3.0f));
    engine.Advance(0.2f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SceneObject& intact = Find(*crates[i], "Intact");
        EXPECT_EQ(intact.GetComponent<FragmentedObject>()->destroyed(), c.breaks) << c.crate << " " << c.tag;
        EXPECT_EQ(intact.activeSelf(), !c.breaks) << c.crate << " " << c.tag;
        EXPECT_EQ(Find(*crates[i], "Fragments").activeSelf(), c.breaks) << c.crate << " " << c.tag;
    }
}

// Both halves lie on the same side of the barrel, so a push straight away from it would send both
// towards +x. Opposite signs of velocity show that each piece is pushed out from the crate's pivot
// instead.
TEST_F(Props, ABlastPushesThePiecesApartFromTheirPivotsAndDropsThemThroughTheFloor) {
    Ground();
    SceneObject& crate = Spawn("Crate", {0.0f, 0.5f, 0.0f});
    ExplosiveBarrel& barrel = BarrelAt({-1.5f, 0.5f, 0.0f});
    engine.Tick(Engine::TestFrame);
    barrel.Explode();
    engine.Advance(0.1f);
    SceneObject& left = Find(crate, "Fragments/Left");
    SceneObject& right = Find(crate, "Fragments/Right");
    EXPECT_FALSE(Find(crate, "Intact").activeSelf());
    EXPECT_TRUE(Find(crate, "Fragments").activeSelf());
    EXPECT_LT(left.GetComponent<Rigidbody>()->velocity().x, -0.1f);
    EXPECT_GT(right.GetComponent<Rigidbody>()->velocity().x, 0.1f);
    EXPECT_TRUE(left.GetComponent<Collider>()) << "colliders last 0.2 s";
    // Brings the time since the blast to 0.25 s, just past the 0.2 s the colliders last.
    engine.Advance(0.15f);
    EXPECT_FALSE(left.GetComponent<Collider>());
    EXPECT_FALSE(right.GetComponent<Collider>());
    engine.Advance(1.0f);
    // The ground slab ends at y = -1, so a piece below that has passed right through it and is not
    // merely sunk in.
    EXPECT_LT(left.transform().position().y, -1.0f) << "without colliders the pieces fall through";
    EXPECT_LT(right.transform().position().y, -1.0f);
}

// Breaking by touch and breaking by blast differ: only the blast pushes the pieces and takes their
// colliders. Whichever comes first decides, and a later blast changes nothing.
TEST_F(Props, ABreakableAlreadyBrokenByItsVolumeIgnoresALaterBlast) {
    Ground();
    SceneObject& crate = Spawn("Crate", {0.0f, 0.5f, 0.0f});
    SceneObject& arrow = Body("Arrow", "Arrow", {0.0f, 0.5f, -3.0f}, true);
    engine.Advance(0.1f);
    // The trigger volume reaches to z = -0.6, so the 0.3 m arrow box centred at -0.5 overlaps it.
    arrow.transform().SetPosition({0.0f, 0.5f, -0.5f});
    engine.Advance(0.1f);
    SceneObject& intact = Find(crate, "Intact");
    ASSERT_TRUE(intact.GetComponent<FragmentedObject>()->destroyed());
    static_cast<IExplodable*>(intact.GetComponent<FragmentedObject>())->Explode(arrow.transform());
    // Longer than the 0.2 s after which a blast would have removed the colliders, so finding them
    // afterwards is meaningful.
    engine.Advance(0.5f);
    SceneObject& left = Find(crate, "Fragments/Left");
    EXPECT_TRUE(left.GetComponent<Collider>()) << "no push, so no collider taken away";
    EXPECT_NEAR(left.GetComponent<Rigidbody>()->velocity().x, 0.0f, 0.05f);
}

// The weight is turned -90 degrees about X, which lays its own up axis along world z. A drop along
// that axis would show up in z, hence the check that z stays at 10.
TEST_F(Props, EachArrowOnTheTrapDropsTheWeightAnotherStepFromWhereItIs) {
    Load(R"({"type": "Template", "name": "Trap", "children": [
      {"name": "Trap", "position": [0, 3, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
        {"type": "WeightTrap", "_weight": "#Weight", "_distance": 1.5, "_speed": 3}]},
      {"name": "Weight", "position": [0, 2.5, 0], "rotation": [-90, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true}]}]})");
    SceneObject& rig = Spawn("Trap", {0.0f, 0.0f, 10.0f});
    Transform& weight = Find(rig, "Weight").transform();
    // The arrow's tip has 0.65 m to fly to the trap's face, about 0.08 s at 8 m/s.
    auto shoot = [&] {
        SceneObject& arrow = Body("Arrow", "Arrow", {-1.0f, 3.0f, 10.0f}, false, {0.3f, 0.05f, 0.05f});
        arrow.GetComponent<Rigidbody>()->SetVelocity({8.0f, 0.0f, 0.0f});
    };
    // A stray body is no arrow.
    SceneObject& stone = Body("Stone", "Untagged", {1.0f, 3.0f, 10.0f});
    // Same distance and speed as an arrow, from the other side, so only the tag can explain why
    // the weight stays put.
    stone.GetComponent<Rigidbody>()->SetVelocity({-8.0f, 0.0f, 0.0f});
    engine.Advance(0.5f);
    EXPECT_NEAR(weight.position().y, 2.5f, 1e-4f);

    shoot();
    // Timing starts when the weight first moves, which keeps the arrow's flight out of the
    // measured half second.
    ASSERT_TRUE(TickUntil([&] { return weight.position().y < 2.49f; }, 1.0f));
    engine.Advance(0.25f);
    EXPECT_GT(weight.position().y, 1.0f + 0.01f) << "1.5 m at 3 m/s takes half a second";
    engine.Advance(0.3f);
    EXPECT_NEAR(weight.position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(weight.position().z, 10.0f, 1e-3f);

    shoot();
    engine.Advance(1.0f);
    // The second step starts from where the first ended: 1.0 - 1.5 = -0.5. Measured from the
    // original 2.5 it would have stayed at 1.0.
    EXPECT_NEAR(weight.position().y, -0.5f, 1e-3f);
}
