// A steady physics step (resting stacks, a swinging chain, a kinematic body and a driven one on
// the move, a body resting in a trigger) and a frame's queries allocate nothing, neither in our
// code nor in Bullet's.
#include "PhysicsTestSupport.h"

#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

// Opens and closes the measured stretch. The allocators below serve every request but count only
// while this is set, so building the scene costs nothing in the total.
std::atomic<bool> counting{false};
// Atomic because allocations may come from several threads. Relaxed order is enough, as only the
// sum matters.
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must return a valid pointer even for size 0, so
    // at least one byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

// Bullet allocates through its own hook and not through operator new, so it needs a counter of its
// own. Null is passed back instead of thrown, as with malloc.
void* BulletAllocate(size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

} // namespace

// These replacements apply to the whole test program, not just this test. All forms end in malloc
// or aligned_alloc, so every matching delete can use free.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms must report failure as null, so the exception from the shared allocator is
// caught here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace Platform;
using namespace PhysicsTest;

TEST(SteadyStep, AllocatesNothing) {
    // Installed before the engine exists, so the blocks of this test's world come from the
    // counting hook and go back through the matching free.
    btAlignedAllocSetCustom(BulletAllocate, std::free);
    Engine engine;
    Ground();
    for (int i = 0; i < 6; ++i) {
        // The centres are 1.5 apart and the crates 1 wide, so they stand 0.5 clear of each other
        // with their undersides on the floor.
        SceneObject& crate = Make("Crate", {i * 1.5f - 4.0f, 0.5f, 3.0f});
        AddBox(crate, {1.0f, 1.0f, 1.0f});
        AddBody(crate, 2.0f);
        crate.AddComponent<Recorder>();
    }
    // A chain of three links hanging from the world, swinging.
    Rigidbody* above = nullptr;
    for (int i = 0; i < 3; ++i) {
        SceneObject& link = Make("Link", {0.5f * (i + 1), 6.0f, -3.0f});
        AddBox(link, {0.5f, 0.1f, 0.1f});
        Rigidbody& rb = AddBody(link, 1.0f);
        auto& hinge = link.AddComponent<HingeJoint>();
        // The anchor is the link's left end. With centres 0.5 apart and links 0.5 long, it
        // coincides with the right end of the link before.
        hinge.SetAnchor({-0.25f, 0.0f, 0.0f});
        hinge.SetAxis({0.0f, 0.0f, 1.0f});
        // Null for the first link, which ties it to the world; each later link hangs on the one
        // before.
        hinge.SetConnectedBody(above);
        above = &rb;
    }
    SceneObject& volume = Make("Volume", {6.0f, 1.0f, 0.0f});
    AddBox(volume, {2.0f, 2.0f, 2.0f}, true);
    volume.AddComponent<Recorder>();
    SceneObject& resting = Make("Resting", {6.0f, 0.3f, 0.0f});
    AddSphere(resting, 0.3f);
    AddBody(resting);
    SceneObject& platform = Make("Platform", {-6.0f, 2.0f, 0.0f});
    AddBox(platform, {1.0f, 0.2f, 1.0f});
    AddBody(platform, 1.0f, false, true);
    SceneObject& dart = Make("Dart", {0.0f, 4.0f, -8.0f});
    AddBox(dart, {0.02f, 0.02f, 0.5f});
    AddBody(dart, 0.05f, false);

    PhysicsWorld& world = PhysicsWorld::Get();
    // Kept outside the step so that its storage is reused. A vector made anew in each step would
    // allocate and spoil the count.
    std::vector<Ref<Collider>> near;
    int seen = 0;
    auto step = [&](int i) {
        // The phase grows by 0.05 a step, so the dart moves up to 8 * 0.05 = 0.4 at a time, many
        // times its own width of 0.02.
        const float phase = 0.05f * static_cast<float>(i);
        platform.transform().SetPosition({-6.0f, 2.0f + std::sin(phase), 0.0f});
        dart.transform().SetPosition({8.0f * std::sin(phase), 4.0f, -8.0f}); // swept each step
        world.Step(0.02f);
        // A frame's queries: the aim's ray and a blast's sphere.
        RaycastHit hit;
        seen += Physics::Raycast(Ray({0.0f, 0.5f, -10.0f}, {0.0f, 0.0f, 1.0f}), hit);
        seen += Physics::OverlapSphere({0.0f, 0.5f, 3.0f}, 2.0f, near);
    };
    // Warm-up: caches and buffers grow to their working size here, before counting starts. The
    // second loop carries on at 200 so that the moving bodies do not jump.
    for (int i = 0; i < 200; ++i)
        step(i);
    allocations = 0;
    counting = true;
    for (int i = 200; i < 500; ++i)
        step(i);
    // Switched off before the checks, since the test framework may allocate on its own.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // The scene was busy: the queries found things, the chain swings, a body rests in the volume.
    EXPECT_GT(seen, 600);
    // After the building loop the pointer is left on the last link, so this looks at the free end
    // of the chain.
    EXPECT_GT(above->velocity().y * above->velocity().y + above->velocity().x * above->velocity().x, 0.0f);
    // The exact log also rules out an exit or a second enter while the ball rests in the volume.
    EXPECT_TRUE(volume.GetComponent<Recorder>()->log == std::vector<std::string>{"enter Resting"});
}
