#pragma once
// Bullet-side state of the physics components and the world that owns the simulation. Only
// this folder's sources include it; Bullet's headers stay out of the public ones.
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

namespace PhysicsDetail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Contacts closer than this count as touching for collision callbacks (metres).
inline constexpr float ContactOffset = 0.01f;
// Solver passes for a joint between a driven body and a dynamic one (Bullet's default is 10).
inline constexpr int DrivenJointIterations = 40;

enum class ObjectKind { Body, Static, Trigger };

// What a Bullet collision object stands for; its user pointer.
struct ObjectInfo {
    ObjectKind kind = ObjectKind::Static;
    // Static and Trigger objects, and a Body whose one collider is its shape (no compound).
    Collider* collider = nullptr;
    Rigidbody* body = nullptr; // Body objects; for a Trigger, the body it belongs to
    int layer = 0;
    // Counts the object's moves and shape changes, so that a trigger pair neither side of which
    // changed keeps its last overlap test. `seenPose` is the pose it was last counted at.
    uint32_t version = 0;
    btTransform seenPose = btTransform::getIdentity();
};

// A Transform::changeCount no transform has reached yet: the next look reads the pose.
inline constexpr uint32_t NotSeen = ~0u;

// A collider's dimensions after its object's scale.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 center{0.0f}; // offset in the object's unscaled frame
    Vector3 halfExtents{0.5f};
    float radius = 0.5f;
    float halfSegment = 0.0f; // capsule: half the distance between the cap centres
    int axis = 1;
    float volume = 1.0f;
};

struct ColliderState {
    PhysicsWorld::Impl* world = nullptr;
    ScaledShape scaled;
    std::unique_ptr<btCollisionShape> shape;
    // Own object of a static or trigger collider; solid colliders of a body live in its compound.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    Rigidbody* body = nullptr;
    bool inCompound = false;
    bool dirty = true;
    // As built.
    bool trigger = false;
    int layer = 0;
    Vector3 scale{1.0f};
    // The transform pose last pushed into `object`.
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's change counts when its scale and its pose were last read.
    uint32_t scaleSeen = NotSeen, poseSeen = NotSeen;
    bool warned = false; // about its content
    // `object`'s pose in the last step: where a trigger carried by a body sweeps from.
    btTransform stepPose = btTransform::getIdentity();
};

struct BodyState {
    PhysicsWorld::Impl* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<Collider*> colliders; // the solid ones in the compound
    bool compoundDirty = true;
    bool inWorld = false;
    bool kinematic = false; // as built
    int layer = 0;
    // The centre-of-mass frame in the object's (unscaled) frame; Bullet's body frame.
    btTransform principal = btTransform::getIdentity();
    btTransform principalInverse = btTransform::getIdentity();
    btVector3 inertia{0, 0, 0};
    // The transform pose last written or read, to notice when game code moves it.
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasLast = false;
    // The transform's change counts when the step and a query's sync last read it.
    uint32_t stepSeen = NotSeen, querySeen = NotSeen;
    // Awake when the last collision pass counted moves: a body asleep then and now has not moved.
    bool countedAwake = false;
    // Bullet's pose when last written into the transform.
    btTransform lastBodyPose = btTransform::getIdentity();
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    // Velocity going into the current step, for the relative velocity of new contacts.
    Vector3 preVelocity{0.0f};
    int depth = 0;
    // Bullet's pose at the end of the last step (or the last teleport): where a drive starts.
    btTransform stepPose = btTransform::getIdentity();
    // Game code moved the body since the last step, and a query sync already placed it there.
    bool movedBetween = false;
    // Driven this step: solved as kinematic from `stepPose` towards `driveTo`, then put there.
    bool driven = false;
    btTransform driveTo = btTransform::getIdentity();
    // The frame of the last drive: a dynamic body is held still through the frame's further
    // steps, so that it acts as dynamic only once game code lets go of it.
    int64_t drivenFrame = -1;
    // A driven dynamic body keeps its own velocity for when the drive ends.
    btVector3 keptVelocity{0, 0, 0};
    btVector3 keptAngularVelocity{0, 0, 0};
};

// A hinge's spring as one soft angular row: the implicit spring-damper (the soft constraint
// form), stable for any strength; the largest float makes it a rigid lock at the target.
class HingeSpring : public btTypedConstraint {
public:
    HingeSpring(btHingeConstraint& hinge);
    float stiffness = 0.0f; // N m per radian
    float damping = 0.0f;   // N m s per radian
    float target = 0.0f;    // radians
    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btHingeConstraint& _hinge;
};

struct JointState {
    PhysicsWorld::Impl* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    std::unique_ptr<HingeSpring> spring;
    HingeJoint* hinge = nullptr; // the joint itself when it is one
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    bool dirty = true;
    // Joint frames in each object's unscaled frame (the world's for a world joint), fixed when
    // first built so that rebuilding after a mass change keeps the rest pose.
    bool framesKnown = false;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    bool connectedWasSet = false;
    Vector3 resolvedConnectedAnchor{0.0f};
    bool warned = false;
};

ScaledShape Scale(const ColliderShape& shape, const Vector3& lossyScale);

// The components' runtime state for this folder's free functions.
struct Access {
    static ColliderState* State(const Collider& c) { return c._state.get(); }
    static BodyState* State(const Rigidbody& rb) { return rb._state.get(); }
    static JointState* State(const Joint& j) { return j._state.get(); }
};

inline ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}
inline bool IsKinematic(const Rigidbody* rb) {
    return rb && Access::State(*rb) && Access::State(*rb)->kinematic;
}
// Static, or on a kinematic body.
inline bool IsFixed(const Collider* c) {
    const Rigidbody* rb = Access::State(*c)->body;
    return !rb || IsKinematic(rb);
}

} // namespace PhysicsDetail

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    // Pairs with a trigger go to the world's own overlap test; the rest to Bullet's.
    struct Dispatcher : btCollisionDispatcher {
        explicit Dispatcher(Impl& i, btCollisionConfiguration* c);
        Impl& impl;
    };

    struct Pair {
        uint64_t lo = 0, hi = 0;
        bool trigger = false;
        Collider* a = nullptr; // the one with id lo
        Collider* b = nullptr;
        friend bool operator<(const Pair& x, const Pair& y) {
            if (x.lo != y.lo) return x.lo < y.lo;
            if (x.hi != y.hi) return x.hi < y.hi;
            return x.trigger < y.trigger;
        }
        friend bool operator==(const Pair& x, const Pair& y) {
            return x.lo == y.lo && x.hi == y.hi && x.trigger == y.trigger;
        }
    };

    struct RawContact {
        Pair pair;
        ContactPoint point; // normal points towards pair.a
        // Found by a sweep rather than in Bullet's manifolds; `order` is then the sweep's
        // fraction, else the point's place in its manifold.
        bool swept = false;
        float order = 0.0f;
    };

    // A broadphase pair with a trigger on one side: the colliders that overlapped when last
    // tested, and the versions of both objects then. Indexed by the Bullet pair's spare field.
    struct TriggerPairCache {
        const btCollisionObject* o0 = nullptr;
        const btCollisionObject* o1 = nullptr;
        uint32_t version0 = 0, version1 = 0;
        int64_t seen = -1; // the collision pass that last met the pair
        bool live = false;
        std::vector<Pair> touching;
    };

    // A collider carried from one pose to another in this step, to sweep for what it passed.
    struct SweepJob {
        Collider* collider = nullptr;
        btTransform from, to;
    };

    struct Event {
        bool trigger = false;
        bool enter = true;
        Pair pair;
        Ref<Collider> a, b;
        // A run of the list's contact points, normals towards a.
        uint32_t firstContact = 0, contactCount = 0;
        Vector3 velocityA{0.0f}, velocityB{0.0f};
    };
    // The contact points live beside the events, so a list keeps all its capacity when cleared.
    struct EventList {
        std::vector<Event> events;
        std::vector<ContactPoint> contacts;
        void clear() {
            events.clear();
            contacts.clear();
        }
    };

    // Registration, from the components' enable hooks.
    void Register(Collider& c);
    // `notify`: tell trigger partners the overlap ended (not from a destructor).
    void Unregister(Collider& c, bool notify = true);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Joint& j);
    void Unregister(Joint& j);
    void MarkDirty(Collider& c);
    void MarkDirty(Joint& j);
    void ApplyBodySettings(Rigidbody& rb);

    bool ShouldPair(const PhysicsDetail::ObjectInfo& a, const PhysicsDetail::ObjectInfo& b) const;
    bool LayersCollide(int a, int b) const { return (collides[a & 31] >> (b & 31)) & 1u; }

    void Step(float dt);
    void DetectChanges();
    void SyncStructure();
    void SyncPoses(float dt);
    void SyncForQuery();
    void PreStepJoints();
    void WriteBack();
    void StopLostBodies();
    // A broadphase pair with a trigger on one side: which of their colliders overlap.
    void TouchTriggers(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1);
    TriggerPairCache& TriggerCacheOf(btBroadphasePair& pair, const btCollisionObject* o0,
                                     const btCollisionObject* o1);
    // Counts what moved since the last collision pass; drops the caches of pairs that are gone.
    void CountMoves();
    void DropStaleTriggerCaches();
    void Gather(EventList& events);
    void Deliver(EventList& events);
    void DeliverExits(const std::vector<Pair>& removed);

    Rigidbody* ResolveBody(Collider& c) const;
    void Rebuild(Collider& c, Rigidbody* body);
    void RemovePresence(Collider& c);
    void RebuildMass(Rigidbody& rb);
    void AddBodyToWorld(Rigidbody& rb);
    void RemoveBodyFromWorld(Rigidbody& rb);
    void BuildJoint(Joint& j);
    void RemoveConstraint(Joint& j);
    // Puts the body at the pose at once, with nothing in between (a teleport also starts the
    // next drive there; Place leaves that to the step).
    void Teleport(Rigidbody& rb, const Vector3& position, const Quaternion& rotation, bool updateAabb);
    void Place(Rigidbody& rb, const Vector3& position, const Quaternion& rotation, bool updateAabb);
    void Drive(Rigidbody& rb, const btTransform& target, float dt);
    // Inside Bullet's step, before its collision detection: driven bodies back to their start.
    void BeginDrives(float dt);
    void FinishDrives();
    void Sweep();
    void SweepTrigger(const SweepJob& job, float spacing);
    void BoostDrivenJoints();
    void CheckInvariants() const;
    // The collider a contact point or ray hit on `object` belongs to (`index`: compound child).
    static Collider* ColliderOf(const btCollisionObject* object, int index);
    // The collider's world pose as Bullet has it.
    static btTransform WorldPose(const Collider& c);

    PhysicsWorld& owner;
    PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{*this, &configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<uint32_t, 32> collides;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    bool structureDirty = true;
    bool attachmentsDirty = true;
    bool readdAll = false;
    bool stepping = false;

    std::vector<Pair> pairs; // touching after the last step, sorted
    std::vector<Pair> currentPairs;
    std::vector<RawContact> raw;
    // Trigger pairs found overlapping in the last collision detection, sorted.
    std::vector<Pair> triggerTouches;
    bool triggerTouchesChanged = false;
    std::vector<TriggerPairCache> triggerCaches;
    std::vector<int> freeTriggerCaches;
    int liveTriggerCaches = 0, triggerCachesSeen = 0;
    int64_t collisionPasses = 0;
    EventList events;
    EventList delivered; // being delivered
    bool delivering = false;
    // The collisions handed to handlers, two per delivery depth (a step from inside a handler
    // delivers one level deeper); a deque so deeper levels never move the shallower ones.
    std::deque<Collision> collisionSlots;
    size_t deliverDepth = 0;
    // The components a notification walks; nested notifications stack on the end.
    std::vector<Ref<Component>> notifyScratch;
    // The broadphase candidates of a query (queries call nothing that queries again).
    std::vector<const btCollisionObject*> queryScratch;
    std::vector<Rigidbody*> writeList;
    std::vector<Rigidbody*> driven;
    std::vector<SweepJob> sweeps;

    int64_t steps = 0;
    double simulated = 0.0;
    int64_t querySyncFrame = -1;
    int64_t querySyncStep = -1;
};

} // namespace Platform
