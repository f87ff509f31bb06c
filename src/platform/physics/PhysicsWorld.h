#pragma once
// The engine's physics facility. Each fixed step it pushes moved transforms into the world (a
// body that game code moved is carried there as a kinematic body and swept for what it passed),
// simulates one step, writes dynamic bodies back, then delivers the trigger and collision
// callbacks gathered during the step. Colliders, bodies and joints join it when enabled.
#include "platform/engine/EngineModule.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <memory>

namespace Platform {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine, added to it on first use.
    static PhysicsWorld& Get();
    // Null when the current engine has no world (or there is no engine).
    static PhysicsWorld* Find();

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    void FixedStep(Engine& engine, float step) override;
    // One step of `seconds` with its callbacks, as the engine's fixed step runs it. Further steps
    // in the same frame hold a dynamic body that game code moved in it still.
    void Step(float seconds);
    void SyncTransforms();

    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                       QueryTriggerInteraction triggers);
    int OverlapSphere(const Vector3& centre, float radius, std::vector<Ref<Collider>>& results,
                      LayerMask mask, QueryTriggerInteraction triggers);

    int64_t stepCount() const;
    // Seconds simulated so far (sum of the steps).
    double simulatedTime() const;

    // The Bullet side; opaque outside this folder.
    struct Impl;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class HingeJoint;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
