/*
 * Builds small scenes for physics tests and records the contact callbacks that an object receives.
 * Make places an object in Scene::Current(), and the Add functions then give it a collider or a
 * body; the tests construct an Engine before building anything. A Recorder attached to an object
 * turns each callback into a line of text that a test can compare or count.
 */
#pragma once
// A small scene-building kit and a recorder of contact callbacks for the physics tests.
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace PhysicsTest {

using namespace Platform;

struct Recorder : Component {
    std::vector<std::string> log; // "enter X", "exit X", "hit X"
    std::vector<Collision> collisions;
    // Matches whole lines, so "enter Body" does not count "enter Body2"; each comparison adds 0 or
    // 1.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log)
            n += l == line;
        return n;
    }
    void OnTriggerEnter(Collider& other) override { log.push_back("enter " + other.sceneObject().name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.sceneObject().name()); }
    // The collision is stored by value, so a test can read it after the callback's argument is
    // gone.
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("hit " + c.collider->sceneObject().name());
        collisions.push_back(c);
    }
};

inline SceneObject& Make(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    SceneObject& o = Scene::Current().CreateObject(name, parent);
    // This is a world position even under a parent: QueryScene puts a capsule at z = 15 under a
    // holder also at z = 15, and rays meet it at 14.
    o.transform().SetPosition(position);
    return o;
}

inline BoxCollider& AddBox(SceneObject& o, const Vector3& size, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return c;
}

inline SphereCollider& AddSphere(SceneObject& o, float radius, bool trigger = false) {
    auto& c = o.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    c.SetIsTrigger(trigger);
    return c;
}

inline Rigidbody& AddBody(SceneObject& o, float mass = 1.0f, bool gravity = true, bool kinematic = false) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetUseGravity(gravity);
    rb.SetIsKinematic(kinematic);
    return rb;
}

// A static slab whose top face is at y = 0.
inline SceneObject& Ground(float half = 20.0f) {
    // The slab is 1 thick, so its centre at -0.5 puts the top at 0. The argument is half the side:
    // 20 gives a 40 by 40 floor.
    SceneObject& g = Make("Ground", {0.0f, -0.5f, 0.0f});
    AddBox(g, {2.0f * half, 1.0f, 2.0f * half});
    return g;
}

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace PhysicsTest
