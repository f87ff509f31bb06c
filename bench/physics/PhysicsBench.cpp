// A scene of 40 humanoid ragdolls (11 bodies, 10 joints each) and 200 static colliders: one
// step while all are kinematic (alone, and with 20 fast arrows swept through them) and while all
// fall, 1,000 ray casts and sphere overlaps, and physics time per real second at two time scales. The
// baseline is the same scene built directly on Bullet the way Bullet's own ragdoll example builds it.
#include "RatioReporter.h"
#include "platform/content/ContentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <random>
#include <vector>

using namespace Platform;

namespace {

// Builds one ragdoll scene twice, once through the platform's physics layer (OurScene) and once
// directly on Bullet (BulletScene), and times steps, ray casts and sphere overlaps on both. The
// two builders read the same tables and helpers for bones, joints, props and doll positions, and
// the random generators have fixed seeds, so both sides get the same shapes in the same places.
// Scenes are built outside the timed part of the loops. The benchmarks publish their results as
// counters, and main hands their registered names to RunAndReport with a limit for each
// comparison.
constexpr int Dolls = 40;
constexpr int Statics = 200;
constexpr float Step = 0.02f;
constexpr int FallSteps = 80; // standing to lying still takes about this long
constexpr float Frame = 1.0f / 60.0f;

// One bone: position relative to the doll's pelvis height, capsule radius and end-to-end
// height, its axis (1 = up, 0 = sideways) and its parent.
struct Bone {
    const char* name;
    Vector3 at;
    float radius, height;
    // Capsule direction: BulletScene picks btCapsuleShapeX for 0 and the y-aligned btCapsuleShape
    // for anything else, while OurScene passes the number straight to SetDirection.
    int axis;
    // Index into Skeleton, or -1 for the pelvis. A parent must stand earlier in the table than its
    // children, because OurScene looks up bones[parent] while it is still filling that list.
    int parent;
};
// The proportions of Bullet's ragdoll example (its capsule heights exclude the caps).
const Bone Skeleton[11] = {
    {"Pelvis", {0.0f, 1.0f, 0.0f}, 0.15f, 0.20f + 0.30f, 1, -1},
    {"Spine", {0.0f, 1.2f, 0.0f}, 0.15f, 0.28f + 0.30f, 1, 0},
    {"Head", {0.0f, 1.6f, 0.0f}, 0.10f, 0.05f + 0.20f, 1, 1},
    {"LeftUpLeg", {-0.18f, 0.65f, 0.0f}, 0.07f, 0.45f + 0.14f, 1, 0},
    {"LeftLeg", {-0.18f, 0.2f, 0.0f}, 0.05f, 0.37f + 0.10f, 1, 3},
    {"RightUpLeg", {0.18f, 0.65f, 0.0f}, 0.07f, 0.45f + 0.14f, 1, 0},
    {"RightLeg", {0.18f, 0.2f, 0.0f}, 0.05f, 0.37f + 0.10f, 1, 5},
    {"LeftArm", {-0.35f, 1.45f, 0.0f}, 0.05f, 0.33f + 0.10f, 0, 1},
    {"LeftForeArm", {-0.7f, 1.45f, 0.0f}, 0.04f, 0.25f + 0.08f, 0, 7},
    {"RightArm", {0.35f, 1.45f, 0.0f}, 0.05f, 0.33f + 0.10f, 0, 1},
    {"RightForeArm", {0.7f, 1.45f, 0.0f}, 0.04f, 0.25f + 0.08f, 0, 9},
};
// Joint of each bone to its parent, at the point between them; hinges at spine, knees, elbows.
struct JointSpec {
    // In the same doll space as Bone::at, not relative to a bone. The builders turn it into a
    // local anchor by subtracting the bone's own position.
    Vector3 at;
    bool hinge;
    float lo, hi; // hinge limits, or twist (character joint), degrees
    float swing;
};
// Entry i links Skeleton[i] to its parent, so both tables must keep the same order. Entry 0 is a
// placeholder: the pelvis has no parent and the joint loops start at 1.
const JointSpec Joints[11] = {
    {{}, false, 0, 0, 0},
    {{0.0f, 1.15f, 0.0f}, true, -45.0f, 90.0f, 0.0f},
    {{0.0f, 1.45f, 0.0f}, false, -45.0f, 45.0f, 45.0f},
    {{-0.18f, 0.9f, 0.0f}, false, -5.0f, 5.0f, 45.0f},
    {{-0.18f, 0.425f, 0.0f}, true, 0.0f, 90.0f, 0.0f},
    {{0.18f, 0.9f, 0.0f}, false, -5.0f, 5.0f, 45.0f},
    {{0.18f, 0.425f, 0.0f}, true, 0.0f, 90.0f, 0.0f},
    {{-0.2f, 1.45f, 0.0f}, false, -5.0f, 5.0f, 90.0f},
    {{-0.525f, 1.45f, 0.0f}, true, 0.0f, 90.0f, 0.0f},
    {{0.2f, 1.45f, 0.0f}, false, -5.0f, 5.0f, 90.0f},
    {{0.525f, 1.45f, 0.0f}, true, 0.0f, 90.0f, 0.0f},
};

// Lays the dolls out in rows of eight, 2.5 m apart. Doll 13 is column 5 of row 1, so it stands at
// x = 5 * 2.5 - 9 = 3.5 and z = 2.5 - 5 = -2.5. Forty dolls fill five rows, from x -9 to 8.5 and z
// -5 to 5.
Vector3 DollOrigin(int i) {
    return {(i % 8) * 2.5f - 9.0f, 0.0f, (i / 8) * 2.5f - 5.0f};
}

// Static props around the dolls: 200 crates and walls on a ring.
struct Prop {
    Vector3 at, size;
};
std::vector<Prop> Props() {
    std::vector<Prop> out;
    // The fixed seed makes each call return the same list, which both scene builders depend on for
    // matching props.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(0.3f, 2.0f);
    // One short of Statics, because the ground added after the loop is the 200th collider.
    for (int i = 0; i < Statics - 1; ++i) {
        const float a = i * 2.0f * Mathf::PI / (Statics - 1);
        // The radius cycles through 16, 19 and 22 m, which keeps the ring outside the grid of
        // dolls.
        const float r = 16.0f + (i % 3) * 3.0f;
        out.push_back({{std::cos(a) * r, 0.5f, std::sin(a) * r}, {size(rng), size(rng) + 0.5f, size(rng)}});
    }
    // One metre thick and centred at y = -0.5, so its top surface lies exactly at y = 0.
    out.push_back({{0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f}}); // the ground
    return out;
}

// ---- The scene on our physics layer ----------------------------------------------------------

struct OurScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<Rigidbody*> bodies;
    // Non-owning pointers to the doll roots. Moving one root's transform carries the whole doll,
    // since the bones are parented below it; the kinematic benchmarks animate the dolls this way.
    std::vector<SceneObject*> roots;

    // Lift raises the dolls but not the props. At lift 0 the lower legs start slightly inside the
    // ground: centre 0.2 m, half height 0.235 m, so the lowest point is at -0.035 m. The falling
    // benchmarks pass 0.3, which puts that point at 0.265 m.
    explicit OurScene(bool kinematic, float lift = 0.0f) {
        Scene& scene = engine->scene();
        for (const Prop& p : Props()) {
            SceneObject& o = scene.CreateObject("Prop");
            o.transform().SetPosition(p.at);
            o.AddComponent<BoxCollider>().SetSize(p.size);
        }
        for (int d = 0; d < Dolls; ++d) {
            SceneObject& root = scene.CreateHeld("Doll");
            root.transform().SetPosition(DollOrigin(d) + Vector3(0.0f, lift, 0.0f));
            std::vector<SceneObject*> bones;
            for (const Bone& b : Skeleton) {
                Transform* parent = b.parent < 0 ? &root.transform() : &bones[b.parent]->transform();
                SceneObject& bone = scene.CreateObject(b.name, parent);
                // Table positions are relative to the doll, but a bone's transform is relative to
                // its parent bone. The head gets 1.6 - 1.2 = 0.4 m above the spine. Plain
                // subtraction is enough because no bone is rotated.
                bone.transform().SetLocalPosition(b.parent < 0 ? b.at : b.at - Skeleton[b.parent].at);
                auto& c = bone.AddComponent<CapsuleCollider>();
                c.SetRadius(b.radius);
                c.SetHeight(b.height);
                c.SetDirection(b.axis);
                auto& rb = bone.AddComponent<Rigidbody>();
                rb.SetIsKinematic(kinematic);
                bodies.push_back(&rb);
                bones.push_back(&bone);
            }
            // Joints need a second pass: every bone must already have its Rigidbody before a joint
            // can connect to the parent's.
            for (int i = 1; i < 11; ++i) {
                const JointSpec& j = Joints[i];
                // The joint point as seen from the bone that carries the joint. For LeftLeg it is
                // 0.425 - 0.2 = 0.225 m above the bone's centre, which is the knee.
                const Vector3 anchor = j.at - Skeleton[i].at;
                if (j.hinge) {
                    auto& h = bones[i]->AddComponent<HingeJoint>();
                    h.SetAxis({1.0f, 0.0f, 0.0f});
                    h.SetAnchor(anchor);
                    h.SetUseLimits(true);
                    h.SetLimits({j.lo, j.hi});
                    h.SetConnectedBody(bones[Skeleton[i].parent]->GetComponent<Rigidbody>());
                } else {
                    auto& cj = bones[i]->AddComponent<CharacterJoint>();
                    // Twist turns about the length of the bone: x for the sideways arms, y for the
                    // head and the upper legs.
                    cj.SetAxis(Skeleton[i].axis == 0 ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f));
                    cj.SetSwingAxis({0.0f, 0.0f, 1.0f});
                    cj.SetAnchor(anchor);
                    cj.SetTwistLimits(j.lo, j.hi);
                    cj.SetSwingLimits(j.swing, j.swing);
                    cj.SetConnectedBody(bones[Skeleton[i].parent]->GetComponent<Rigidbody>());
                }
            }
            // Pairs with CreateHeld above and must stay after both loops, so that the doll is
            // released with its bones, colliders and joints fully set up.
            scene.Release(root);
            roots.push_back(&root);
        }
        // The ray and overlap benchmarks query the scene without ever calling Step, so the
        // positions set above are synced here, before the first query.
        PhysicsWorld::Get().SyncTransforms();
    }
    // The world is reached through a static accessor and is not a member, so two OurScene objects
    // alive together would share that access point. Destroy one scene before building the next.
    PhysicsWorld& world() { return PhysicsWorld::Get(); }
};

// ---- The same scene straight on Bullet ---------------------------------------------------------

struct BulletScene {
    // Member order matters here. The world takes pointers to the four parts above it, so they must
    // be constructed first and destroyed last. The lists below it die in reverse order:
    // constraints, then bodies, then the shapes the bodies point to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    explicit BulletScene(float lift = 0.0f) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Prop& p : Props()) {
            // btBoxShape takes half extents, while Prop::size is the full size: the ground's 80 x
            // 1 x 80 becomes 40 x 0.5 x 40.
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
            // Zero mass makes the body static in Bullet, so it needs no inertia.
            auto body = std::make_unique<btRigidBody>(0.0f, nullptr, shapes.back().get());
            // Must come before addRigidBody, which enters the body in the broadphase with the
            // bounds of its current transform. The query benchmarks never step the world, so
            // nothing would correct those bounds later.
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.at.x, p.at.y, p.at.z)));
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        for (int d = 0; d < Dolls; ++d) {
            const Vector3 o = DollOrigin(d) + Vector3(0.0f, lift, 0.0f);
            // Borrowed pointers, used to wire the joints of this doll. They stay valid while
            // objects grows, because the bodies live on the heap and only their unique_ptrs move.
            btRigidBody* bones[11];
            for (int i = 0; i < 11; ++i) {
                const Bone& b = Skeleton[i];
                // Bullet's capsule height leaves out the two round caps. For the pelvis 0.50 - 2 *
                // 0.15 gives a 0.20 m cylinder.
                const float cylinder = b.height - 2.0f * b.radius;
                if (b.axis == 0)
                    shapes.push_back(std::make_unique<btCapsuleShapeX>(b.radius, cylinder));
                else
                    shapes.push_back(std::make_unique<btCapsuleShape>(b.radius, cylinder));
                btVector3 inertia;
                // Uses the same mass of 1 as the construction info below; the two must change
                // together or the inertia no longer fits the body.
                shapes.back()->calculateLocalInertia(1.0f, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
                auto body = std::make_unique<btRigidBody>(info);
                const Vector3 p = o + b.at;
                body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                body->setDamping(0.05f, 0.85f);
                body->setDeactivationTime(0.8f);
                // Linear and angular speeds below which Bullet counts a body as a candidate for
                // sleeping.
                body->setSleepingThresholds(1.6f, 2.5f);
                world.addRigidBody(body.get());
                bones[i] = body.get();
                objects.push_back(std::move(body));
            }
            for (int i = 1; i < 11; ++i) {
                const JointSpec& j = Joints[i];
                btRigidBody& child = *bones[i];
                btRigidBody& parent = *bones[Skeleton[i].parent];
                // The joint point in world space, hence the doll's origin is added. It cancels out
                // again when the frame is brought into the two bodies.
                const btVector3 at(j.at.x + o.x, j.at.y + o.y, j.at.z + o.z);
                btTransform frame(btQuaternion::getIdentity(), at);
                // Bullet's hinge turns about the z axis of its frame. The quarter turn about y
                // makes that the x axis, the same axis OurScene gives its HingeJoint.
                if (j.hinge) frame.setRotation(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)); // z onto x
                // Bullet wants the joint frame in the local space of both bodies. The bodies must
                // therefore still be in their built pose, where the two frames coincide and the
                // joint starts without error.
                const btTransform inChild = child.getWorldTransform().inverse() * frame;
                const btTransform inParent = parent.getWorldTransform().inverse() * frame;
                if (j.hinge) {
                    auto h = std::make_unique<btHingeConstraint>(child, parent, inChild, inParent);
                    h->setLimit(j.lo * SIMD_RADS_PER_DEG, j.hi * SIMD_RADS_PER_DEG);
                    constraints.push_back(std::move(h));
                } else {
                    auto c = std::make_unique<btConeTwistConstraint>(child, parent, inChild, inParent);
                    c->setLimit(j.swing * SIMD_RADS_PER_DEG, j.swing * SIMD_RADS_PER_DEG,
                                5.0f * SIMD_RADS_PER_DEG);
                    constraints.push_back(std::move(c));
                }
                // True turns off collision between the two linked bodies. Neighbouring capsules
                // overlap by design: the pelvis reaches up to 1.25 m and the spine down to 0.91 m,
                // so with collision on, contacts would push against the joint.
                world.addConstraint(constraints.back().get(), true);
            }
        }
    }
    // The world still holds raw pointers when the lists are about to be destroyed, so everything
    // is taken out first. Constraints go before bodies because they refer to them.
    ~BulletScene() {
        for (auto& c : constraints)
            world.removeConstraint(c.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

// Call it after the timing loop, with one physics step per iteration. A rate that is inverted
// gives time divided by the value, so the factor sets the unit. With 500 steps in 1 s, step_ms is
// 1 / 0.5 = 2, per_doll_us is 1 / 0.02 = 50 and frame_share is 1 / 8.35, about 0.12 of a 16.7 ms
// frame.
void PerStepCounters(benchmark::State& state) {
    const double n = static_cast<double>(state.iterations());
    using benchmark::Counter;
    state.counters["step_ms"] = Counter(n * 1e-3, Counter::kIsRate | Counter::kInvert);
    state.counters["per_doll_us"] = Counter(n * Dolls * 1e-6, Counter::kIsRate | Counter::kInvert);
    state.counters["frame_share"] = Counter(n * 0.0167, Counter::kIsRate | Counter::kInvert);
}

void BM_KinematicDolls(benchmark::State& state) {
    OurScene scene(true);
    int t = 0;
    for (auto _ : state) {
        // The animation moves every doll a little each step.
        const float sway = 0.05f * std::sin(0.1f * static_cast<float>(++t));
        // The position is computed afresh from DollOrigin, so the sway stays within 0.05 m and
        // does not add up over long runs.
        for (int d = 0; d < Dolls; ++d)
            scene.roots[d]->transform().SetPosition(DollOrigin(d) + Vector3(sway, 0.0f, 0.0f));
        scene.world().Step(Step);
    }
    PerStepCounters(state);
}

// The kinematic dolls with 20 arrows flying through them at 80 m/s, moved by their transforms
// (as tweens move them) and swept for what they pass each step.
void BM_KinematicDollsAndArrows(benchmark::State& state) {
    OurScene scene(true);
    constexpr int Arrows = 20;
    std::vector<SceneObject*> arrows;
    for (int a = 0; a < Arrows; ++a) {
        SceneObject& arrow = scene.engine->scene().CreateObject("Arrow");
        // Spreads the arrows over x from -11 to 9.9 and heights from 1.0 to 1.57 m, so they cross
        // the grid of dolls at body height.
        arrow.transform().SetPosition({a * 1.1f - 11.0f, 1.0f + 0.03f * a, -12.0f});
        arrow.AddComponent<BoxCollider>().SetSize({0.02f, 0.02f, 0.7f});
        auto& rb = arrow.AddComponent<Rigidbody>();
        rb.SetMass(0.05f);
        // The height is set once and then read back from the transform each step, so gravity would
        // make the arrows sink out of the dolls' way.
        rb.SetUseGravity(false);
        arrows.push_back(&arrow);
    }
    int t = 0;
    for (auto _ : state) {
        const float sway = 0.05f * std::sin(0.1f * static_cast<float>(++t));
        for (int d = 0; d < Dolls; ++d)
            scene.roots[d]->transform().SetPosition(DollOrigin(d) + Vector3(sway, 0.0f, 0.0f));
        for (SceneObject* arrow : arrows) {
            Vector3 p = arrow->transform().position();
            // One step moves an arrow 80 * 0.02 = 1.6 m, more than twice its 0.7 m length, so
            // testing just its end positions would miss bodies in between. Past z = 12 it goes
            // back to the start, after about 16 steps.
            p.z = p.z > 12.0f ? -12.0f : p.z + 80.0f * Step;
            arrow->transform().SetPosition(p);
        }
        scene.world().Step(Step);
    }
    PerStepCounters(state);
}

void BM_FallingDolls(benchmark::State& state) {
    auto scene = std::make_unique<OurScene>(false, 0.3f);
    int steps = 0;
    for (auto _ : state) {
        // Keeps the measurement on falling dolls and not on ones lying still. Iterations 1 to 80
        // see steps 0 to 79; the 81st finds 80 and rebuilds. The count restarts at 1 because this
        // same iteration goes on to step the new scene.
        if (steps++ == FallSteps) {
            state.PauseTiming();
            // The old scene must be gone before the new one is built. Assigning alone would
            // construct the second engine while the first is still alive.
            scene.reset();
            scene = std::make_unique<OurScene>(false, 0.3f);
            steps = 1;
            state.ResumeTiming();
        }
        scene->world().Step(Step);
    }
    PerStepCounters(state);
}

// Runs the same cycle as BM_FallingDolls, with equal lift, step and rebuild interval, so that the
// two times can be divided by each other.
void BM_BulletRagdolls(benchmark::State& state) {
    auto scene = std::make_unique<BulletScene>(0.3f);
    int steps = 0;
    for (auto _ : state) {
        if (steps++ == FallSteps) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<BulletScene>(0.3f);
            steps = 1;
            state.ResumeTiming();
        }
        // With zero substeps Bullet advances by exactly the time passed in, in one internal step,
        // instead of collecting time for fixed steps. One iteration is thus one step, as on the
        // other side.
        scene->world.stepSimulation(Step, 0, Step);
    }
    PerStepCounters(state);
}

// Ray benchmarks use both points; overlap benchmarks use `to` as the sphere's centre and ignore
// `from`.
struct Probe {
    Vector3 from, to;
};
std::vector<Probe> Probes() {
    std::vector<Probe> out;
    std::mt19937 rng(11);
    // The targets span the doll grid with some margin and reach from the ground to 2 m, about head
    // height.
    std::uniform_real_distribution<float> x(-12.0f, 12.0f), y(0.0f, 2.0f), z(-8.0f, 6.0f);
    for (int i = 0; i < 1000; ++i)
        out.push_back({{0.0f, 4.0f, -20.0f}, {x(rng), y(rng), z(rng)}});
    return out;
}

void BM_Raycasts1000(benchmark::State& state) {
    OurScene scene(true);
    const auto probes = Probes();
    int hits = 0;
    for (auto _ : state)
        for (const Probe& p : probes) {
            RaycastHit hit;
            // The rays start 4 m up and aim at 2 m or lower, so they reach the ground no later
            // than twice the way to the target. That is under 60 m, well within the 100 m limit.
            hits += Physics::Raycast(Ray(p.from, p.to - p.from), hit, 100.0f);
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * state.iterations());
}

void BM_BulletRaycasts1000(benchmark::State& state) {
    // The bodies are dynamic here, but the world is never stepped, so they stay in the built pose
    // and match the kinematic scene of BM_Raycasts1000.
    BulletScene scene;
    const auto probes = Probes();
    int hits = 0;
    for (auto _ : state)
        for (const Probe& p : probes) {
            // rayTest takes an end point instead of a length, so the direction is normalized and
            // stretched to the 100 m that the other side passes as its limit.
            const Vector3 to = p.from + Normalized(p.to - p.from) * 100.0f;
            // The callback remembers the closest hit so far, so every ray needs a new one.
            btCollisionWorld::ClosestRayResultCallback cb(btVector3(p.from.x, p.from.y, p.from.z),
                                                          btVector3(to.x, to.y, to.z));
            scene.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
            hits += cb.hasHit();
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * state.iterations());
}

void BM_Overlaps1000(benchmark::State& state) {
    OurScene scene(true);
    const auto probes = Probes();
    // Declared outside the loop so that the queries can share one list.
    std::vector<Ref<Collider>> found;
    size_t total = 0;
    for (auto _ : state)
        for (const Probe& p : probes)
            total += static_cast<size_t>(Physics::OverlapSphere(p.to, 1.0f, found));
    state.counters["per_query"] = static_cast<double>(total) / (1000.0 * state.iterations());
}

void BM_BulletOverlaps1000(benchmark::State& state) {
    BulletScene scene;
    const auto probes = Probes();
    btSphereShape sphere(1.0f);
    // Never added to the world: contactTest takes the query object separately, and just its
    // transform changes between probes.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    struct Count : btCollisionWorld::ContactResultCallback {
        std::vector<const btCollisionObject*> seen;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper* other, int, int) override {
            // Bullet reports single contact points, so one body can arrive several times. Keeping
            // distinct objects makes the list's size a count of bodies.
            if (std::find(seen.begin(), seen.end(), other->getCollisionObject()) == seen.end())
                seen.push_back(other->getCollisionObject());
            return 0;
        }
    };
    size_t total = 0;
    for (auto _ : state)
        for (const Probe& p : probes) {
            probe.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.to.x, p.to.y, p.to.z)));
            Count cb;
            scene.world.contactTest(&probe, cb);
            total += cb.seen.size();
        }
    state.counters["per_query"] = static_cast<double>(total) / (1000.0 * state.iterations());
}

// One real second of frames with the physics step scaled with the time scale (arg: scale × 100).
void BM_RealSecond(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    OurScene scene(true);
    Time::SetTimeScale(scale);
    // The step shrinks with the time scale, so the step count per real second stays the same: 1 s
    // / 0.02 s = 50 at full scale and 0.25 s / 0.005 s = 50 at a quarter.
    Time::SetFixedDeltaTime(Step * scale);
    int frame = 0;
    for (auto _ : state)
        for (int f = 0; f < 60; ++f) {
            const float sway = 0.05f * std::sin(0.1f * static_cast<float>(++frame));
            for (int d = 0; d < Dolls; ++d)
                scene.roots[d]->transform().SetPosition(DollOrigin(d) + Vector3(sway, 0.0f, 0.0f));
            scene.engine->Tick(Frame);
        }
    state.counters["steps_per_second"] =
        static_cast<double>(scene.world().stepCount()) / static_cast<double>(state.iterations());
}

// UseRealTime appends "/real_time" to the reported name and Arg appends its value, as in
// "BM_RealSecond/25/real_time". The goals in main look benchmarks up by these full names, so a
// change here needs one there.
BENCHMARK(BM_KinematicDolls)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_KinematicDollsAndArrows)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FallingDolls)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BulletRagdolls)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BulletRaycasts1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Overlaps1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BulletOverlaps1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RealSecond)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Both registrations come first, because the benchmarks create engines and components as soon
    // as RunAndReport runs them.
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    using BenchRatios::Goal;
    // Goals with an empty second name hold a counter, named last, to a fixed limit. The falling
    // limits belong together: 0.09 of 16.7 ms is about 1.5 ms per step, and 30 us for 40 dolls is
    // a tighter 1.2 ms. The last two goals form a band from 0.9 to 1.1, since equal step counts
    // should cost the same at both time scales.
    return BenchRatios::RunAndReport(
        argc, argv,
        {
            Goal{"falling_dolls_vs_bullet_per_doll", "BM_FallingDolls/real_time",
                 "BM_BulletRagdolls/real_time", "<=", 1.0},
            Goal{"falling_dolls_step_ms", "BM_FallingDolls/real_time", "", "<", 1.5, "step_ms"},
            Goal{"falling_dolls_frame_share", "BM_FallingDolls/real_time", "", "<", 0.09, "frame_share"},
            Goal{"falling_dolls_per_doll_us", "BM_FallingDolls/real_time", "", "<=", 30.0, "per_doll_us"},
            Goal{"kinematic_dolls_vs_bullet_falling", "BM_KinematicDolls/real_time",
                 "BM_BulletRagdolls/real_time", "<=", 1.0},
            Goal{"kinematic_dolls_frame_share", "BM_KinematicDolls/real_time", "", "<", 0.09, "frame_share"},
            Goal{"twenty_swept_arrows_vs_kinematic_dolls", "BM_KinematicDollsAndArrows/real_time",
                 "BM_KinematicDolls/real_time", "<=", 2.0},
            Goal{"raycasts_vs_bullet", "BM_Raycasts1000/real_time", "BM_BulletRaycasts1000/real_time",
                 "<=", 1.0},
            Goal{"overlaps_vs_bullet", "BM_Overlaps1000/real_time", "BM_BulletOverlaps1000/real_time",
                 "<=", 1.0},
            Goal{"real_second_quarter_vs_full_scale_max", "BM_RealSecond/25/real_time",
                 "BM_RealSecond/100/real_time", "<=", 1.1},
            Goal{"real_second_quarter_vs_full_scale_min", "BM_RealSecond/25/real_time",
                 "BM_RealSecond/100/real_time", ">=", 0.9},
        });
}
