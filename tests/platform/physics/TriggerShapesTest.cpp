// A trigger overlaps by the exact shapes, not by their bounding boxes: pairs whose boxes meet but
// whose shapes miss (corners, edges, skew capsules) stay quiet, and a hair closer they enter.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace PhysicsTest;

namespace {

enum class Shape { Box, Sphere, CapsuleX, CapsuleZ };

struct Placed {
    Shape shape;
    Vector3 size; // box size, or (radius, height, -)
    Vector3 position;
    Vector3 euler{0.0f};
};

void AddShape(SceneObject& o, const Placed& p, bool trigger) {
    switch (p.shape) {
    case Shape::Box:
        AddBox(o, p.size, trigger);
        return;
    case Shape::Sphere:
        AddSphere(o, p.size.x, trigger);
        return;
    case Shape::CapsuleX:
    case Shape::CapsuleZ: {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(p.size.x);
        c.SetHeight(p.size.y);
        c.SetDirection(p.shape == Shape::CapsuleX ? 0 : 2);
        c.SetIsTrigger(trigger);
        return;
    }
    }
}

} // namespace

TEST(TriggerShapes, OverlapFollowsTheShapesNotTheirBoxes) {
    const Vector3 cube(1.0f);
    struct Case {
        const char* name;
        Placed trigger, body;
        bool enters;
    } cases[] = {
        // A cube turned 45 degrees reaches 0.707 along x.
        {"turned cube, faces meet",
         {Shape::Box, cube, {0, 0, 0}, {0, 45, 0}},
         {Shape::Box, cube, {1.15f, 0, 0}},
         true},
        {"turned cube, gap",
         {Shape::Box, cube, {0, 0, 0}, {0, 45, 0}},
         {Shape::Box, cube, {1.25f, 0, 0}},
         false},
        // Two cubes edge to edge, each turned about a different axis: only an edge-edge axis
        // parts them.
        {"crossed edges apart",
         {Shape::Box, cube, {0, 0, 0}, {0, 0, 45}},
         {Shape::Box, cube, {0, 1.48f, 0}, {45, 0, 0}},
         false},
        {"crossed edges meet",
         {Shape::Box, cube, {0, 0, 0}, {0, 0, 45}},
         {Shape::Box, cube, {0, 1.38f, 0}, {45, 0, 0}},
         true},
        // A ball by the cube's corner: 0.495 and 0.566 from it.
        {"ball at a corner",
         {Shape::Box, cube, {0, 0, 0}},
         {Shape::Sphere, {0.5f, 0, 0}, {0.85f, 0.85f, 0}},
         true},
        {"ball off a corner",
         {Shape::Box, cube, {0, 0, 0}},
         {Shape::Sphere, {0.5f, 0, 0}, {0.9f, 0.9f, 0}},
         false},
        // A capsule along the cube's edge: its axis 0.184 and 0.226 from the edge, radius 0.2.
        {"capsule along an edge",
         {Shape::Box, cube, {0, 0, 0}},
         {Shape::CapsuleZ, {0.2f, 2, 0}, {0.63f, 0.63f, 0}},
         true},
        {"capsule past an edge",
         {Shape::Box, cube, {0, 0, 0}},
         {Shape::CapsuleZ, {0.2f, 2, 0}, {0.66f, 0.66f, 0}},
         false},
        // Skew capsules, radii 0.2 each, axes 0.389 and 0.424 apart.
        {"skew capsules meet",
         {Shape::CapsuleX, {0.2f, 2, 0}, {0, 0, 0}, {0, 0, 45}},
         {Shape::CapsuleZ, {0.2f, 2, 0}, {0.55f, 0, 0}},
         true},
        {"skew capsules apart",
         {Shape::CapsuleX, {0.2f, 2, 0}, {0, 0, 0}, {0, 0, 45}},
         {Shape::CapsuleZ, {0.2f, 2, 0}, {0.6f, 0, 0}},
         false},
        // A ball beyond a capsule's end, diagonally: 0.48 and 0.53 from the cap's centre.
        {"ball at a cap",
         {Shape::CapsuleX, {0.2f, 2, 0}, {0, 0, 0}},
         {Shape::Sphere, {0.3f, 0, 0}, {0.8f + 0.34f, 0.34f, 0}},
         true},
        {"ball off a cap",
         {Shape::CapsuleX, {0.2f, 2, 0}, {0, 0, 0}},
         {Shape::Sphere, {0.3f, 0, 0}, {0.8f + 0.375f, 0.375f, 0}},
         false},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& volume = Make("Volume", c.trigger.position);
        volume.transform().SetLocalEulerAngles(c.trigger.euler);
        AddShape(volume, c.trigger, true);
        auto& heard = volume.AddComponent<Recorder>();
        SceneObject& body = Make("Body", c.body.position);
        body.transform().SetLocalEulerAngles(c.body.euler);
        AddShape(body, c.body, false);
        AddBody(body, 1.0f, false, true);
        engine.Advance(0.1f);
        EXPECT_EQ(heard.Count("enter Body"), c.enters ? 1 : 0) << c.name;
    }
}
