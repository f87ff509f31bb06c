// The character content: the humanoid and bow templates, their clips and controllers, and the
// humanoid falling as a ragdoll on real Bullet.
#include "AnimationTestSupport.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace Platform;
using namespace AnimationTest;
using Content::AssetDatabase;

namespace {

struct MeleeProbe : Component {
    BOWMAN_CONTENT(MeleeProbe);
    int attacks = 0;
    void Attack() { ++attacks; }
};

} // namespace

// The string is the name the method is looked up by; renaming it alone would leave the probe's
// count at zero and fail the stab test.
void MeleeProbe::DescribeContent(TypeBuilder<MeleeProbe>& t) {
    t.Method("Attack", &MeleeProbe::Attack);
}

namespace {

const char* const files[] = {"character_materials.json", "character_clips.json", "character_controllers.json",
                             "humanoid.json", "bow.json"};

// Fixture that each test builds for itself, so nothing a test changes in the scene or the database
// reaches another one. Its constructor loads the content, and a load problem is reported as a
// failure of the test that built it.
struct Characters {
    Engine engine;
    // Bound to a module living inside engine. Members are initialised in declaration order, so
    // engine must stay declared above db.
    AssetDatabase& db = engine.AddModule<AssetDatabase>();
    Characters() {
        for (const char* f : files) {
            const std::string path = std::string(BOWMAN_SOURCE_DIR) + "/content/templates/" + f;
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            // Streaming from rdbuf() bypasses the state flags of the stream itself, so what this
            // catches is a file that could not be opened, with its path in the message.
            EXPECT_TRUE(in.good() || in.eof()) << path;
            EXPECT_TRUE(db.LoadText(path, text.str())) << path;
        }
        // ADD_FAILURE is not fatal, so one run lists every error the database gathered instead of
        // stopping at the first.
        for (const auto& e : db.errors())
            ADD_FAILURE() << e.ToString();
    }
    // Places a template in the scene before any frame has run. A controller may be named only for
    // a template with an Animator on its root object, as that is where it is looked up; the bow is
    // spawned without one.
    SceneObject& Spawn(const char* tmpl, const char* controller = nullptr,
                       const Vector3& at = Vectors::zero) {
        Template* t = db.FindTemplate(tmpl);
        EXPECT_NE(t, nullptr) << tmpl;
        SceneObject* o = t->Instantiate(engine.scene());
        o->transform().SetPosition(at);
        if (controller) o->GetComponent<Animator>()->SetController(db.Find<AnimatorController>(controller));
        return *o;
    }
    // Finds an object by exact name under root. A name that is not there is a test failure, so
    // callers that drop the result use it purely as a check that the bone exists. The const_cast
    // undoes only the visitor's const view, as root itself came in mutable.
    static Transform& Bone(SceneObject& root, const std::string& name) {
        Transform* found = nullptr;
        root.VisitTree(true, [&](const SceneObject& o) {
            if (o.name() == name) found = &const_cast<SceneObject&>(o).transform();
            return found == nullptr;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

using Kind = AnimatorParameterType;

} // namespace

// Checks in one direction only: each listed parameter and state must exist, while extra ones pass.
// AimLeftWalk, which the sneaking test reaches, is not in the list, for example.
TEST(Characters, ControllersCarryTheParametersAndStatesTheGameUses) {
    Characters c;
    struct Case {
        const char* controller;
        std::map<std::string, Kind> parameters;
        std::vector<std::string> states;
    } cases[] = {
        {"PlayerAnimator",
         {{"Started", Kind::Bool},
          {"MoveSpeed", Kind::Float},
          {"IsAttacking", Kind::Bool},
          {"RightSide", Kind::Bool},
          {"Reload", Kind::Trigger},
          {"IsDead", Kind::Bool},
          {"IsPicking", Kind::Bool},
          {"Sneaking", Kind::Bool}},
         {"Idle", "Walk", "SneakWalk", "180TurnInPlace", "AimLeft", "AimRight", "ReloadLeft", "ReloadRight",
          "Dead", "Picking"}},
        {"EnemyAnimator",
         {{"Aiming", Kind::Bool},
          {"IsMoving", Kind::Bool},
          {"IsClimbing", Kind::Bool},
          {"Alarmed", Kind::Bool},
          {"AnimSpeed", Kind::Float}},
         {"Idle", "Aim", "Shoot", "Walk", "Climb", "Alarmed", "Dead"}},
        {"EnemyMeleeAnimator",
         {{"Aiming", Kind::Bool},
          {"Attack", Kind::Trigger},
          {"IsMoving", Kind::Bool},
          {"IsClimbing", Kind::Bool},
          {"Alarmed", Kind::Bool},
          {"AnimSpeed", Kind::Float}},
         {"Idle", "Ready", "Attack", "Walk", "Climb", "Alarmed", "Dead"}},
    };
    // One humanoid serves all three controllers, since curves name their bones by string and the
    // check needs only the hierarchy, not a running animator.
    SceneObject& humanoid = c.Spawn("Humanoid");
    for (const Case& k : cases) {
        const auto* g = c.db.Find<AnimatorController>(k.controller);
        ASSERT_NE(g, nullptr) << k.controller;
        // Comparing with an empty list, rather than asking for emptiness, makes a failure print
        // the problems found.
        EXPECT_EQ(g->Validate(), std::vector<std::string>{}) << k.controller;
        for (const auto& [name, kind] : k.parameters) {
            const int p = g->FindParameter(name);
            // Fatal because p becomes an index next: -1 cast to size_t would read far outside the
            // vector.
            ASSERT_GE(p, 0) << k.controller << " " << name;
            EXPECT_EQ(g->parameters[static_cast<size_t>(p)].type, kind) << k.controller << " " << name;
        }
        for (const std::string& s : k.states)
            EXPECT_GE(g->FindState(s), 0) << k.controller << " " << s;
        // Every clip is sound and moves only bones the humanoid has, and every state has a clip.
        for (const AnimatorState& s : g->states) {
            ASSERT_TRUE(s.clip) << k.controller << " " << s.name;
            EXPECT_EQ(s.clip->Validate(), std::vector<std::string>{}) << s.clip->name();
            for (const BoneCurve& curve : s.clip->curves)
                Characters::Bone(humanoid, curve.bone);
        }
    }
}

// Checks the template at rest at the origin, so world heights are also heights above the feet. Ten
// joints are what eleven bodies need to form one tree: a root, and ten others each hung from one
// body.
TEST(Characters, HumanoidHasNamedBonesABodyAndAKinematicRagdoll) {
    Characters c;
    SceneObject& h = c.Spawn("Humanoid");
    for (const char* bone :
         {"Hips",      "Spine",       "Spine1",   "Spine2",        "Neck",     "Head",         "LeftShoulder",
          "LeftArm",   "LeftForeArm", "LeftHand", "RightShoulder", "RightArm", "RightForeArm", "RightHand",
          "LeftUpLeg", "LeftLeg",     "LeftFoot", "RightUpLeg",    "RightLeg", "RightFoot"})
        Characters::Bone(h, std::string("mixamorig:") + bone);
    EXPECT_NEAR(Characters::Bone(h, "mixamorig:Head").position().y, 1.6f, 1e-4f);
    Characters::Bone(h, "LeftHandGrip");
    Characters::Bone(h, "RightHandGrip");

    const auto bodies = h.GetComponentsInChildren<Rigidbody>(true);
    EXPECT_EQ(bodies.size(), 11u);
    for (const Rigidbody* rb : bodies) {
        // Kinematic and without gravity is the starting state the ragdoll test relies on; it has
        // to flip both settings on each body to make the figure fall.
        EXPECT_TRUE(rb->isKinematic()) << rb->sceneObject().name();
        EXPECT_FALSE(rb->useGravity()) << rb->sceneObject().name();
        EXPECT_NE(rb->GetComponent<Collider>(), nullptr) << rb->sceneObject().name();
    }
    const auto joints = h.GetComponentsInChildren<CharacterJoint>(true);
    EXPECT_EQ(joints.size(), 10u);
    for (const CharacterJoint* j : joints) {
        ASSERT_NE(j->connectedBody(), nullptr) << j->sceneObject().name();
        // The connected body must sit higher in the same bone chain, so the joints follow the
        // skeleton instead of tying together unrelated limbs.
        EXPECT_TRUE(j->transform().IsChildOf(j->connectedBody()->transform())) << j->sceneObject().name();
    }

    auto* body = h.GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->vertexCount(), 500);
    EXPECT_EQ(body->GetBlendShapeIndex("Belly"), 0);
    const Bounds b = body->bounds();
    EXPECT_NEAR(b.max().y, 1.84f, 0.05f);
    EXPECT_NEAR(b.min().y, 0.0f, 0.03f);
}

TEST(Characters, TheAnimatorWalksTheLimbsAndTheKinematicBodiesFollow) {
    Characters c;
    SceneObject& h = c.Spawn("Humanoid", "PlayerAnimator");
    Animator* a = h.GetComponent<Animator>();
    // Starts in the turn directly, then sets Started before time moves, so that the animator can
    // go on to Walk when the turn is over. The state is checked after 0.5 + 1.0 = 1.5 seconds.
    a->Play("180TurnInPlace");
    a->SetBool("Started", true);
    c.engine.Advance(0.5f);
    // Half-way through the turn the hips face sideways.
    EXPECT_NEAR(std::fabs(Yaw(Characters::Bone(h, "mixamorig:Hips"))), 90.0f, 3.0f);
    c.engine.Advance(1.0f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Walk");
    Transform& thigh = Characters::Bone(h, "mixamorig:LeftUpLeg");
    // Start values beyond any real position, so the first sample replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
        c.engine.AdvanceFrames(1);
        // Only the spread of z counts, so it makes no difference whether the figure walks towards
        // +z or -z.
        const Vector3 knee = Characters::Bone(h, "mixamorig:LeftLeg").position();
        lowest = std::min(lowest, knee.z);
        highest = std::max(highest, knee.z);
        // The body follows its bone at the next physics step.
        EXPECT_LT(
            Distance(thigh.sceneObject().GetComponentInParent<Rigidbody>()->position(), thigh.position()),
            0.015f);
    }
    EXPECT_GT(highest - lowest, 0.25f); // the knee swings forward and back
}

// The steps build on each other: each sets one parameter and keeps the earlier ones. At the third,
// Sneaking and Started are still true, so attacking leads to AimLeftWalk, and ending the attack
// returns to SneakWalk rather than Walk. Reordering rows changes the expected states.
TEST(Characters, TheBowmanSneaksWhileAskedAndComesBackToTheSneakAfterAiming) {
    Characters c;
    SceneObject& h = c.Spawn("Humanoid", "PlayerAnimator");
    Animator* a = h.GetComponent<Animator>();
    struct Step {
        const char* parameter;
        bool value;
        const char* state;
    } steps[] = {
        {"Sneaking", true, "Idle"}, // standing still, he waits to set off
        {"Started", true, "SneakWalk"},      {"IsAttacking", true, "AimLeftWalk"},
        {"IsAttacking", false, "SneakWalk"}, {"Started", false, "Idle"},
        {"Started", true, "SneakWalk"},      {"Sneaking", false, "Walk"},
        {"Sneaking", true, "SneakWalk"},
    };
    for (const Step& step : steps) {
        a->SetBool(step.parameter, step.value);
        // Long enough for the change of state to be over before the name is read.
        c.engine.Advance(0.6f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, step.state) << step.parameter << " " << step.value;
    }
    // Crouched: the hips ride lower than in the upright walk.
    float sneaking = 1e9f;
    // Takes the lowest hip height over 30 frames, so the result does not hang on which moment of
    // the stride is sampled. The steps above end with Started and Sneaking both true, which this
    // measurement needs.
    for (int i = 0; i < 30; ++i, c.engine.AdvanceFrames(1))
        sneaking = std::min(sneaking, Characters::Bone(h, "mixamorig:Hips").position().y);
    a->SetBool("Sneaking", false);
    c.engine.Advance(0.6f);
    float walking = 1e9f;
    for (int i = 0; i < 30; ++i, c.engine.AdvanceFrames(1))
        walking = std::min(walking, Characters::Bone(h, "mixamorig:Hips").position().y);
    EXPECT_LT(sneaking, walking - 0.08f);
}

TEST(Characters, TheHumanoidFallsAsARagdollWhenItsLimbsGoDynamic) {
    Characters c;
    SceneObject& ground = c.engine.scene().CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, where the feet stand.
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    // Spawned away from the origin, so a body simulated around the wrong point would show up in
    // the distance checks below.
    SceneObject& h = c.Spawn("Humanoid", "EnemyAnimator", {1.0f, 0.0f, 2.0f});
    c.engine.Advance(0.5f); // animated and kinematic: standing
    Transform& head = Characters::Bone(h, "mixamorig:Head");
    const float standing = head.position().y;
    EXPECT_GT(standing, 1.55f);

    // As at an enemy's death: the animator stops, every limb falls, the head gets a push.
    h.GetComponent<Animator>()->SetEnabled(false);
    const auto bodies = h.GetComponentsInChildren<Rigidbody>(true);
    for (Rigidbody* rb : bodies) {
        rb->SetUseGravity(true);
        rb->SetIsKinematic(false);
    }
    // Comes after the loop because an impulse does not move a kinematic body. The negative factor
    // pushes the head backwards.
    head.sceneObject().GetComponentInParent<Rigidbody>()->AddForce(head.forward() * -20.0f,
                                                                   ForceMode::Impulse);
    float fastest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        c.engine.AdvanceFrames(1);
        for (const Rigidbody* rb : bodies) {
            fastest = std::max(fastest, glm::length(rb->velocity()));
            // Needed beside the speed limit: std::max(fastest, NaN) keeps fastest, so a speed that
            // became NaN would slip past the maximum. Fatal, with the frame number, so the run
            // stops at the first bad frame.
            ASSERT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y)) << i;
        }
    }
    EXPECT_LT(head.position().y, 0.5f);
    // Under a gravity of 9.81, a free drop of 1.84, the figure's full height, ends at about sqrt(2
    // * 9.81 * 1.84) = 6, so the limit leaves a factor of two.
    EXPECT_LT(fastest, 12.0f); // a fall from standing height; an exploding ragdoll is far faster
    const Vector3 hips = Characters::Bone(h, "mixamorig:Hips").position();
    // Height is dropped from both points, as only sideways drift from the spawn point is limited
    // here.
    EXPECT_LT(Distance(Vector3(hips.x, 0, hips.z), {1.0f, 0.0f, 2.0f}), 1.5f);
    for (const Rigidbody* rb : bodies) {
        const Vector3 p = rb->position();
        EXPECT_GT(p.y, -0.05f) << rb->sceneObject().name() << " is under the ground";
        EXPECT_LT(Distance(p, hips), 1.2f) << rb->sceneObject().name() << " flew off";
        EXPECT_LT(glm::length(rb->velocity()), 0.5f) << rb->sceneObject().name() << " still moving";
    }
    for (const CharacterJoint* j : h.GetComponentsInChildren<CharacterJoint>(true)) {
        // The anchor is given in the connected body's space. Brought to world space, it should
        // still meet the origin of the jointed bone, within 0.05.
        const Vector3 held = j->connectedBody()->transform().TransformPoint(j->connectedAnchor());
        EXPECT_LT(Distance(j->transform().position(), held), 0.05f)
            << j->sceneObject().name() << " came apart";
    }
}

TEST(Characters, BowStringDrawsAndTheRigAimsTheUpperBody) {
    Characters c;
    SceneObject& bow = c.Spawn("Bow");
    auto* mesh = bow.GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Draw"), 0);
    Transform& nock = Characters::Bone(bow, "Nock");
    Characters::Bone(bow, "Grip");
    // Picks the vertex closest to the nock in y and z and returns its x. Leaving x out of the
    // distance keeps the pick on the middle of the string however far the draw has pulled it along
    // x.
    auto nearestToNock = [&] {
        float best = 1e9f;
        Vector3 at(0.0f);
        for (const Vector3& v : mesh->skinnedMesh().vertices)
            if (float d = Distance(Vector3(0, v.y, v.z), Vector3(0, nock.position().y, nock.position().z));
                d < best) {
                best = d;
                at = v;
            }
        return at.x;
    };
    // Must be read before the blend weight changes, as the draw is measured as the difference from
    // it.
    const float relaxed = nearestToNock();
    mesh->SetBlendShapeWeight(0, 100.0f);
    EXPECT_NEAR(nearestToNock() - relaxed, 0.45f, 0.02f); // the string's middle comes back

    SceneObject& h = c.Spawn("Humanoid", "PlayerAnimator");
    SceneObject& target = c.engine.scene().CreateObject("Target");
    // Straight along -x from the figure, which is a yaw of -90; the 75 degree offset then gives
    // the expected -15.
    target.transform().SetPosition({-20.0f, 1.4f, 0.0f});
    auto* aim = h.GetComponentInChildren<MultiAimConstraint>();
    auto* rig = h.GetComponentInChildren<Rig>();
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(rig, nullptr);
    auto sources = aim->sourceObjects;
    ASSERT_FALSE(sources.empty());
    sources[0].transform = &target;
    aim->sourceObjects = sources;
    aim->offset = {0, 75, 0};
    // The rig's and the constraint's weights multiply, so both must be 1 for the full turn.
    aim->weight = rig->weight = 1.0f;
    // Changed source objects take effect only through Build, so it has to follow the assignment
    // above and precede the frames.
    h.GetComponent<RigBuilder>()->Build();
    c.engine.AdvanceFrames(2);
    // The chest turns 75 degrees past the target on its left.
    EXPECT_NEAR(Yaw(Characters::Bone(h, "mixamorig:Spine1")), -90.0f + 75.0f, 1.0f);
}

// Brackets the blow in time: no call 0.3 seconds after the trigger, one by 0.5, and still one 2
// seconds later. The last check shows that the trigger was used up and the stab did not repeat,
// with the animator back in Ready.
TEST(Characters, TheStabCallsAttackOnceAtTheBlow) {
    Characters c;
    SceneObject& h = c.Spawn("Humanoid", "EnemyMeleeAnimator");
    // Sits on the same object as the Animator, and is added before the stab starts.
    MeleeProbe& probe = h.AddComponent<MeleeProbe>();
    Animator* a = h.GetComponent<Animator>();
    a->SetBool("Aiming", true);
    c.engine.Advance(0.5f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Ready");
    a->SetTrigger("Attack");
    c.engine.Advance(0.3f);
    EXPECT_EQ(probe.attacks, 0);
    c.engine.Advance(0.2f);
    EXPECT_EQ(probe.attacks, 1);
    c.engine.Advance(2.0f);
    EXPECT_EQ(probe.attacks, 1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Ready");
}

// Kept outside the unnamed namespace so that it has external linkage and can be called from
// another source file.
void RegisterCharactersTestTypes() {
    Platform::TypeRegistry::Register<MeleeProbe>("CharactersTestMeleeProbe");
}
