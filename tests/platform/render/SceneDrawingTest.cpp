// What renderers hand to a backend: meshes and their sub-meshes, materials, property blocks,
// lines and particles; and taps cast into the scene.
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Builds meshes and scenes in memory and checks the data that would go to a backend, with no
// picture drawn; later tests do the same for pointer and key input. Collect() asks the render
// module for the draw items of a default view, in the order the tests index them. The module and
// input state are reached through static calls, so a test creates its Engine before using them.
// Items hold values taken at the time of the call, so a test collects again after a change.
// Simulation and input move on only when a test advances them.
std::vector<DrawItem> Collect() {
    RenderView view;
    std::vector<DrawItem> items;
    RenderModule::Get().Collect(view, items);
    return items;
}

TEST(Meshes, PrimitivesFaceOutwardsAndMatchTheirColliders) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {{PrimitiveType::Box, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Cone, {1, 1, 1}},    {PrimitiveType::Barrel, {1.04f, 1, 1.04f}},
                          {PrimitiveType::Crate, {1, 1, 1}},   {PrimitiveType::Plane, {10, 0, 10}}};
    // One loop checks size, triangle count and winding for each shape in the table.
    for (const Case& c : cases) {
        const Mesh* m = Meshes::Primitive(c.type);
        ASSERT_TRUE(m);
        SCOPED_TRACE(m->name());
        // The small allowance is for round shapes, whose flat facets may not reach the full
        // radius.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(m->bounds().size()[i], c.size[i], 0.02f);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        // Convex shapes: every face's clockwise normal points away from the middle.
        int inward = 0;
        const Vector3 middle = m->bounds().center;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                          d = m->vertices[m->indices[i + 2]];
            // In these left-handed axes the cross product points towards the side from which the
            // corners run clockwise. For (0,0,0), (0,0,1), (1,0,0) it gives (0,1,0), which is up,
            // and seen from above that order is clockwise.
            const Vector3 n = glm::cross(b - a, d - a);
            // A triangle with no area, as can occur at a pole or a tip, has no direction to test.
            if (glm::length(n) < 1e-9f) continue;
            // The plane is flat, so its middle lies in the surface and the product used for the
            // solids would be 0 and count as inward. It is asked to face up instead. Barrel and
            // crate skip the direction test, because the rule about the middle holds for convex
            // shapes.
            if (c.type == PrimitiveType::Plane)
                inward += n.y <= 0.0f;
            else if (c.type != PrimitiveType::Barrel && c.type != PrimitiveType::Crate)
                inward += glm::dot(n, (a + b + d) / 3.0f - middle) <= 0.0f;
        }
        EXPECT_EQ(inward, 0);
    }
    // World::Barrel below relies on these two sub-meshes when it assigns two materials.
    EXPECT_EQ(Meshes::Primitive(PrimitiveType::Barrel)->submeshCount(), 2);
    EXPECT_EQ(Meshes::Primitive(PrimitiveType::None), nullptr);
}

TEST(Meshes, PartsBuildOneMeshWithASubMeshPerMaterialAndMirrorsStayFrontFacing) {
    Mesh m("Keypad");
    MeshPart body;
    body.scale = {0.3f, 0.4f, 0.05f};
    MeshPart screen;
    screen.position = {0, 0.12f, -0.03f};
    screen.scale = {-0.2f, 0.08f, 0.01f}; // mirrored
    // Number 1 is skipped on purpose: the mesh must still have three sub-meshes, with an empty one
    // in between, so that sub-mesh numbers keep matching material slots.
    screen.submesh = 2;
    m.parts = {body, screen};
    // The parts are just a description; vertices, indices and sub-meshes are read after this call
    // has built them.
    m.EnsureBuilt();
    ASSERT_EQ(m.submeshCount(), 3);
    // A box has 6 faces of 2 triangles with 3 indices each, 36 in all. Sub-mesh 1 adds none, so
    // sub-mesh 2 starts at 36.
    EXPECT_EQ(m.submeshes[0].count, 36u);
    EXPECT_EQ(m.submeshes[1].count, 0u);
    EXPECT_EQ(m.submeshes[2].count, 36u);
    EXPECT_EQ(m.submeshes[2].start, 36u);
    // The body is 0.3 wide and the screen 0.2 around the same centre, so the body alone sets the
    // width. The negative scale must not upset the bounds.
    EXPECT_NEAR(m.bounds().size().x, 0.3f, 1e-5f);
    // A negative scale on one axis turns clockwise corners into anticlockwise ones. Unless the
    // build swaps them back, the cross product points into the box and these products turn
    // negative.
    for (uint32_t i = m.submeshes[2].start; i < m.submeshes[2].start + m.submeshes[2].count; i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        const Vector3 outward = (a + b + c) / 3.0f - screen.position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.0f);
    }
}

// An engine with two materials that differ in name and colour, so a draw item shows which slot it
// came from.
struct World {
    Engine engine;
    Material red{"Red"}, trim{"Trim"};
    World() {
        red.color = {1, 0, 0, 1};
        trim.color = {0, 0, 1, 1};
    }
    // The two materials match the barrel's two sub-meshes in order: red for 0, trim for 1.
    MeshRenderer& Barrel(const char* name = "Barrel") {
        SceneObject& o = engine.scene().CreateObject(name);
        o.AddComponent<MeshFilter>().primitive = PrimitiveType::Barrel;
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.sharedMaterials = {Ref<Material>(&red), Ref<Material>(&trim)};
        return r;
    }
};

TEST(Renderers, EachSubMeshDrawsWithItsMaterialAndOwnCopiesStayApart) {
    World w;
    MeshRenderer& a = w.Barrel("A");
    MeshRenderer& b = w.Barrel("B");
    auto items = Collect();
    // Two renderers with two sub-meshes each. Items 0 and 1 belong to A, 2 and 3 to B, and the
    // checks below rely on that order.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].material, &w.red);
    EXPECT_EQ(items[1].material, &w.trim);
    EXPECT_EQ(items[1].submesh, 1);

    // An own copy changes one renderer only; the shared material is untouched.
    a.material()->color = {0, 1, 0, 1};
    EXPECT_EQ(w.red.color, Color(1, 0, 0, 1));
    // The old items still hold the earlier colours, so the change shows only in a new collection.
    items = Collect();
    EXPECT_EQ(items[0].values.color, Color(0, 1, 0, 1));
    EXPECT_EQ(items[2].values.color, Color(1, 0, 0, 1));
    EXPECT_EQ(a.material()->name(), "Red (Instance)");
    // Repeated calls must return the same copy; a new one each time would lose the green set
    // above.
    EXPECT_EQ(a.material(), a.material()) << "made once";

    // One material for two sub-meshes: the last one serves the rest.
    b.sharedMaterials = {Ref<Material>(&w.trim)};
    items = Collect();
    EXPECT_EQ(items[2].material, &w.trim);
    EXPECT_EQ(items[3].material, &w.trim);
    b.SetEnabled(false);
    // B is switched off, so what is left is A's two items.
    EXPECT_EQ(Collect().size(), 2u);
    // The object is gone when this returns, and the reference a must not be used afterwards. B is
    // still disabled, so nothing remains to draw.
    w.engine.scene().DestroyImmediate(a.sceneObject());
    EXPECT_TRUE(Collect().empty());
}

TEST(Renderers, APropertyBlockOverridesItsValuesForEveryOrOneMaterial) {
    World w;
    MeshRenderer& r = w.Barrel();
    // Names are turned into ids that blocks accept in place of the text. Looking the name up has
    // to give the same id as the built-in property.
    const int emission = Shader::PropertyToID("_EmissionColor");
    EXPECT_EQ(emission, ShaderProperty::EmissionColor());
    EXPECT_EQ(Shader::PropertyName(emission), "_EmissionColor");

    // A shared block: the same values written into two renderers, each keeping its own copy.
    MaterialPropertyBlock block;
    EXPECT_EQ(block.GetFloat("_Saturation"), 0.0f) << "nothing held reads as 0";
    block.SetFloat("_Saturation", -2.0f);
    r.SetPropertyBlock(block);
    // Changing the block after it was handed over must not reach the renderer: -2 is still
    // expected below, where a shared reference would give -1.
    block.SetFloat("_Saturation", -1.0f);
    auto items = Collect();
    EXPECT_EQ(items[0].values.saturation, -2.0f);
    EXPECT_EQ(items[1].values.saturation, -2.0f);

    MaterialPropertyBlock glow;
    glow.SetColor(emission, {1, 1, 0, 1});
    // The index limits this block to sub-mesh 1. Item 0 keeps the material's emission, while item
    // 1 takes the new one on top of the renderer-wide saturation.
    r.SetPropertyBlock(glow, 1);
    items = Collect();
    EXPECT_EQ(items[0].values.emission, w.red.emissionColor);
    EXPECT_EQ(items[1].values.emission, Color(1, 1, 0, 1));
    EXPECT_EQ(items[1].values.saturation, -2.0f) << "the renderer-wide block still applies";
    MaterialPropertyBlock read;
    r.GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor(emission), Color(1, 1, 0, 1));
    // Nothing was set for index 0, so the read must empty the block. The yellow from the previous
    // read may not survive, and the renderer-wide block is not returned in its place.
    r.GetPropertyBlock(read, 0);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(w.red.GetFloat("_Saturation"), 0.0f) << "blocks never touch the material";
}

TEST(Lines, AStripFacesTheCameraAndIsAsWideAsAsked) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Rope");
    o.transform().SetPosition({5, 0, 0});
    LineRenderer& line = o.AddComponent<LineRenderer>();
    // The count comes first, because it decides which indices exist: with two points, 0 and 1 are
    // accepted and 7 is not.
    line.SetPositionCount(2);
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {0, 2, 0});
    line.SetPosition(7, {9, 9, 9}); // out of range: ignored
    line.startWidth = 0.2f;
    line.endWidth = 0.1f;
    // The points are now relative to the object at x = 5, so the line runs from {5, 0, 0} to {5,
    // 2, 0}.
    line.useWorldSpace = false;
    RenderView view;
    // The strip is turned towards this position, so the test calls the renderer directly with its
    // own view instead of using Collect().
    view.position = {5, 1, -10};
    std::vector<DrawItem> items;
    line.CollectDraws(view, items);
    ASSERT_EQ(items.size(), 1u);
    const Mesh& strip = line.strip();
    // Each point gives two vertices, one on either side of the line: 0 and 1 at the start, 2 and 3
    // at the end. The distance within a pair is the width there.
    ASSERT_EQ(strip.vertices.size(), 4u);
    EXPECT_NEAR(glm::length(strip.vertices[1] - strip.vertices[0]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(strip.vertices[3] - strip.vertices[2]), 0.1f, 1e-5f);
    // The pair lies evenly around x = 5, so its sum is 10. Points left in local space would give
    // 0.
    EXPECT_NEAR(strip.vertices[0].x + strip.vertices[1].x, 10.0f, 1e-5f) << "in the object's space";
    EXPECT_NEAR(std::fabs(glm::dot(strip.vertices[1] - strip.vertices[0], Vectors::forward)), 0.0f, 1e-5f)
        << "across the view, not along it";
    // No material was set on the line, so the default one is used.
    EXPECT_EQ(items[0].material, &DefaultParticleMaterial());
    EXPECT_TRUE(items[0].twoSided);
}

TEST(Particles, BurstsLifetimesStopClearAndSimulationSpeed) {
    Engine engine;
    // Held, so the settings are in place before it wakes.
    SceneObject& o = engine.scene().CreateHeld("Blood");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 0.0f;
    // An entry is a time in seconds and a number of particles: 20 at the start and 10 at half a
    // second.
    ps.bursts = {{0.0f, 20}, {0.5f, 10}};
    ps.startLifetime = MinMax(0.4f);
    // Without a starting speed, the drop in height measured below can come only from gravity.
    ps.startSpeed = 0.0f;
    ps.gravityModifier = 1.0f;
    engine.scene().Release(o);
    EXPECT_FALSE(ps.isPlaying());
    engine.Advance(0.5f);
    EXPECT_EQ(ps.particleCount(), 0) << "not played";

    ps.Play();
    // The clock stands at 0.1 s, so only the burst at time 0 has fired.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 20);
    const float y0 = ps.particles()[0].position.y;
    ps.Simulate(0.2f);
    EXPECT_LT(ps.particles()[0].position.y, y0) << "gravity pulls";
    ps.Simulate(0.25f); // 0.55 s: the first burst has lived out its 0.4 s, the second arrived
    EXPECT_EQ(ps.particleCount(), 10);
    // The clock reaches 1.15 s. The second burst died at 0.9 s and the duration of 1 s is over, so
    // a system that doesn't loop has nothing left to do.
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying()) << "a finished one-shot stops by itself";

    // A stop ends emission and lets the live particles finish; a clear removes them.
    ps.looping = true;
    ps.rateOverTime = 100.0f;
    ps.bursts.clear();
    ps.startLifetime = MinMax(1.0f);
    ps.Play();
    ps.Simulate(0.2f);
    const int live = ps.particleCount();
    // 100 a second for 0.2 s makes 20; one more or less is allowed for rounding at the step's end.
    EXPECT_NEAR(live, 20, 1);
    ps.Stop();
    // Playing and emitting are separate states: a stopped system still plays while particles are
    // alive.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // The oldest particle is now 0.7 s old and lives 1 s, so none has died and none was added. The
    // count must match exactly.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), live);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    // Half the simulation speed: half the particles in the same frames.
    ps.Play();
    ps.simulationSpeed = 0.5f;
    engine.AdvanceFrames(30);
    // At 60 frames a second, 30 frames are half a second; at half speed that is 0.25 s of
    // simulation, and 100 a second gives 25.
    EXPECT_NEAR(ps.particleCount(), 25, 1);
}

// A system's storage is sized when it plays: simulating and drawing its cycles never grows it.
TEST(Particles, StorageHoldsThePeakOfTheSettingsFromThePlay) {
    struct Case {
        const char* what;
        bool looping;
        float duration, rate, lifeMin, lifeMax;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
    };
    // The peaks can be worked out from the settings. The first is at most 30 a second times the
    // longest life of 2 s, or 60. In the second, 2.4 s in, three bursts of 20 and two of 5 are
    // alive, 70 together. The third emits 50 in its half second before any die. The fourth would
    // go far higher but is held at 15.
    const std::vector<Case> cases = {
        {"by rate, random lifetimes", true, 5.0f, 30.0f, 0.5f, 2.0f, {}, 1000},
        {"bursts of three cycles alive at once", true, 1.0f, 0.0f, 2.5f, 2.5f, {{0.0f, 20}, {0.5f, 5}}, 1000},
        {"a one-shot shorter than its particles' lives", false, 0.5f, 100.0f, 3.0f, 3.0f, {}, 1000},
        {"capped", true, 5.0f, 100.0f, 1.0f, 1.0f, {{0.2f, 50}}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        // Held so that the settings from the table are complete before the system wakes. Play()
        // follows them, since the room is sized there.
        SceneObject& o = engine.scene().CreateHeld("Sparks");
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = c.looping;
        ps.duration = c.duration;
        ps.rateOverTime = c.rate;
        ps.startLifetime = MinMax(c.lifeMin, c.lifeMax);
        ps.bursts = c.bursts;
        ps.maxParticles = c.maxParticles;
        engine.scene().Release(o);
        ps.Play();
        RenderView view;
        view.position = {0, 0, -10};
        std::vector<DrawItem> items;
        int most = 0;
        const Mesh* mesh = nullptr;
        size_t particleRoom = 0, vertexRoom = 0;
        // 600 steps of a sixtieth are 10 s, enough for two full cycles of the longest duration, 5
        // s.
        for (int frame = 0; frame < 600; ++frame) {
            ps.Simulate(1.0f / 60.0f);
            most = std::max(most, ps.particleCount());
            // The list is reused, so it is emptied first; the items of the last frame would
            // otherwise pile up.
            items.clear();
            ps.CollectDraws(view, items);
            // The room is noted once, at the first frame that draws something. A vector that grows
            // past its capacity gets a larger one, so comparing at the end reveals growth in the
            // frames between.
            if (!mesh && !items.empty()) {
                mesh = items[0].mesh;
                particleRoom = ps.particles().capacity();
                vertexRoom = mesh->vertices.capacity();
            }
        }
        // The lines below read through this pointer, so a case that never drew must stop here.
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(most, ps.peakParticles());
        // The estimate may be at most twice what was really used. The first case needs that slack:
        // random lives average 1.25 s, while the estimate has to allow for 2 s.
        EXPECT_GE(2 * most, ps.peakParticles()) << "room is not far beyond what is used";
        EXPECT_EQ(ps.particles().capacity(), particleRoom);
        EXPECT_EQ(mesh->vertices.capacity(), vertexRoom);
    }
}

TEST(Particles, PlayAndStopReachChildSystems) {
    Engine engine;
    SceneObject& parent = engine.scene().CreateHeld("Explosion");
    // The child hangs under a parent that is still held, so both systems get their settings before
    // the release.
    SceneObject& child = engine.scene().CreateObject("Sparks", &parent.transform());
    ParticleSystem& a = parent.AddComponent<ParticleSystem>();
    ParticleSystem& b = child.AddComponent<ParticleSystem>();
    a.playOnAwake = b.playOnAwake = false;
    engine.scene().Release(parent);
    EXPECT_FALSE(b.isEmitting());
    a.Play();
    EXPECT_TRUE(b.isEmitting());
    a.Stop();
    EXPECT_FALSE(b.isEmitting());
    // Passing false starts this system alone, so the child stays as the Stop() above left it.
    a.Play(false);
    EXPECT_FALSE(b.isEmitting());
}

// Counts the presses that reach its object, so a test can tell which object a tap was delivered
// to.
struct TapCounter : Component {
    int taps = 0;
    void OnMouseDown() override { ++taps; }
};

TEST(Input, APressIsCastFromTheMainCameraToTheFirstColliderItHits) {
    Engine engine;
    // The size is set before WorldToScreenPoint is used, since a screen position depends on it.
    Screen::SetSize(540, 960);
    InputModule& input = engine.AddModule<InputModule>();
    PhysicsWorld::Get();
    std::vector<PointerEvent::Kind> routed;
    input.SetPointerHandler([&](const PointerEvent& e) { routed.push_back(e.kind); });
    SceneObject& cam = engine.scene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    SceneObject& near = engine.scene().CreateObject("Key 1");
    near.AddComponent<BoxCollider>();
    TapCounter& nearCount = near.AddComponent<TapCounter>();
    TapCounter& disabled = near.AddComponent<TapCounter>();
    // It sits on the same object as the counter that must react, so a count of 0 shows that
    // disabled components are passed over.
    disabled.SetEnabled(false);
    SceneObject& far = engine.scene().CreateObject("Wall");
    far.transform().SetPosition({0, 0, 5});
    far.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    TapCounter& farCount = far.AddComponent<TapCounter>();

    // The box and the wall both lie on the line through the origin, the box in front. Only the
    // nearer one may get the tap.
    input.Tap(Vector2(camera.WorldToScreenPoint({0, 0, 0})));
    // Two frames let both halves of the tap, the press and the release, go through before the
    // counts are read.
    engine.AdvanceFrames(2);
    EXPECT_EQ(nearCount.taps, 1);
    EXPECT_EQ(disabled.taps, 0);
    EXPECT_EQ(farCount.taps, 0) << "only the first collider hit";
    EXPECT_EQ(routed, (std::vector<PointerEvent::Kind>{PointerEvent::Kind::Down, PointerEvent::Kind::Up}));

    // The ray towards {3, 3, 5} passes the box's depth about 1.9 to the side, beyond its half
    // width of 0.5, and meets the wall, which reaches to 5.
    input.Tap(Vector2(camera.WorldToScreenPoint({3, 3, 5})));
    engine.AdvanceFrames(2);
    EXPECT_EQ(farCount.taps, 1);
    input.Tap(Vector2(5, 950)); // open sky
    engine.AdvanceFrames(2);
    // A cast is counted even when it meets nothing, so the tap into the sky raises this number but
    // not the hits.
    EXPECT_EQ(input.tapsCast(), 3);
    EXPECT_EQ(input.tapsHit(), 2);
}

TEST(Input, TouchPhasesPointerPositionAndKeysFollowTheFrames) {
    Engine engine;
    InputModule& input = engine.AddModule<InputModule>();
    // This scene has no camera or colliders; the test is about input state alone.
    input.castTaps = false;
    // The event holds its kind, the pointer's id, the position and whether it is pressed. It waits
    // in the queue until the next frame, so the state is read after AdvanceFrames.
    input.Push({PointerEvent::Kind::Down, 1, {10, 20}, true});
    input.PushKey(KeyCode::Space, true);
    engine.AdvanceFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    engine.AdvanceFrames(1);
    // A frame without new events turns the press into a held one: the touch rests, GetMouseButton
    // stays true and the Down queries, true for one frame, go back to false.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    input.Push({PointerEvent::Kind::Move, 1, {15, 20}, true});
    engine.AdvanceFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last position: 15 - 10 = 5 in x and nothing in y.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    input.Push({PointerEvent::Kind::Up, 1, {15, 20}, true});
    input.PushKey(KeyCode::Space, false);
    engine.AdvanceFrames(1);
    // The lifted touch is still listed for this one frame, so game code can see it end; a frame
    // later the count is 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    engine.AdvanceFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The mouse hovering moves the pointer without pressing.
    input.Push({PointerEvent::Kind::Move, 0, {50, 60}, false});
    engine.AdvanceFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
    EXPECT_EQ(Input::touchCount(), 0);
}

// Two settings objects are active at once and the one added later wins. Switching it off brings
// back the earlier one, so a level can change the look without altering the scene's values.
TEST(RenderSettingsTest, ALevelsLookCoversTheScenesWhileItIsActive) {
    Engine engine;
    SceneObject& scene = engine.scene().CreateObject("Scene Look");
    scene.AddComponent<RenderSettings>().fogColor = {1, 0, 0, 1};
    SceneObject& level = engine.scene().CreateObject("Level Look");
    level.AddComponent<RenderSettings>().fogColor = {0, 1, 0, 1};
    EXPECT_EQ(RenderSettings::Current().fogColor, Color(0, 1, 0, 1));
    level.SetActive(false);
    EXPECT_EQ(RenderSettings::Current().fogColor, Color(1, 0, 0, 1));
    scene.SetActive(false);
    // With no active settings left, Current() must still return something usable. It is compared
    // with a freshly made object, so the test needs no default colour written out.
    EXPECT_EQ(RenderSettings::Current().fogColor, RenderSettings().fogColor) << "the defaults";
}

} // namespace
