#pragma once
// Owns the running tweens and advances each on its own clock once per frame. Tweens live in a
// pool of fixed slots; a handle is an index and a generation, never a pointer, so a handle to
// a finished tween simply reads as dead. A frame runs in two passes: the clocks, packed by
// ease, advance and evaluate their curves; then each tween in creation order writes its value.
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/time/Time.h"
#include "platform/tween/Clocks.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineCallable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Platform {

class Object;
class Transform;
class Tween;
class TweenEngine;

enum class LoopType : uint8_t {
    Restart,     // every loop runs from the start value again
    Yoyo,        // every other loop runs backwards
    Incremental, // every loop continues from where the last one ended
};

// Axes of a rotation, as flags.
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
constexpr Axis operator|(Axis a, Axis b) {
    return static_cast<Axis>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAxis(Axis set, Axis a) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(a)) != 0;
}

namespace TweenDetail {

enum class Mode : uint8_t { Lerp, Slerp, Punch, Path };
enum class Phase : uint8_t { Free, Pending, Running, Dead };
enum Flag : uint8_t {
    Paused = 1,
    Unscaled = 2,
    SpeedBased = 4,
    Relative = 8,
    Guarded = 16, // the getter and setter touch `guard`
    Linked = 32,
    Notify = 64, // has an OnUpdate callback
    Watched = Guarded | Linked,
};

// One byte per tween says what its step needs beyond writing the eased value; Ready (none)
// is the fast path.
enum Gate : uint8_t {
    Ready = 0,
    Waiting = 1, // not started: in its delay
    Held = 2,    // paused
    Checked = 4, // guarded or linked: looked at every step
    Unusual = 8, // not a plain lerp, or has an OnUpdate callback
    Due = 16,    // its clock passed the end of a cycle this frame
    Gone = 32,   // completed, killed or free
};

// The values of every tweenable type travel as four floats (a quaternion as x, y, z, w).
struct Record;
// Hands start + change * eased, in the value's own type, to the setter of the tween list[0],
// and of the ones after it as long as they are plain lerps with the same setter type (the
// call is then made once per run, and the setter is inlined). Returns how many it wrote.
using Lerper = size_t (*)(TweenEngine& engine, const uint32_t* list, size_t count);
using Writer = void (*)(Record& r, Vector4 value);
using Disposer = void (*)(Record& r);
using Reader = Vector4 (*)(void* getter);

// What the value write reads, one cache line; records sit side by side in creation order
// while the pool is young, so the update streams through them.
struct alignas(64) Record {
    Lerper lerp = nullptr;
    BareCallable<24> setter;
    Vector4 start{0.0f};
    Vector4 change{0.0f}; // end - start; the end rotation for Slerp, the punch for Punch
};
static_assert(sizeof(Record) == 64);

// The engine lends these to path tweens while they run and keeps them, with their capacity,
// for the next ones: the pool holds no buffer per slot that ever carried a path.
struct PathBuffers {
    std::vector<Vector3> points;  // as given; from the start position once started
    std::vector<float> distances; // along the path to each point
};

struct PathData {
    Transform* transform = nullptr;
    PathBuffers* buffers = nullptr;
    Vector3 offset{0.0f};   // incremental loops shift the whole path
    float lookAhead = 0.0f; // fraction of the path; 0 keeps the rotation
    Axis lockRotation = Axis::None;
};

inline constexpr uint32_t NoClock = ~0u;

// Everything else about a tween: options, callbacks, the handle's generation.
// The first cache line holds what the end of a cycle reads.
struct alignas(64) Slot {
    uint32_t generation = 1;
    uint32_t index = 0;
    uint32_t clock = NoClock; // index among its ease's clocks, while running
    Phase phase = Phase::Free;
    uint8_t flags = 0;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    Mode mode = Mode::Lerp;
    uint8_t calling = 0;          // bits of the callbacks running now (1 update, 2 complete, 4 kill)
    float delay = 0.0f;           // left to wait, on the tween's own clock
    float duration = 0.0f;        // seconds per cycle (the speed, before a speed-based tween starts)
    float inverseDuration = 0.0f; // once started; 0 for no or endless duration
    float timeScale = 1.0f;
    int32_t loops = 1; // cycles in all; -1 forever
    int32_t cycle = 0;
    Record* record = nullptr;
    Writer write = nullptr;
    Disposer dispose = nullptr;
    Reader read = nullptr;
    CallableStorage<48> getter;
    Vector4 end{0.0f}; // as given (a difference when relative)
    Ref<const Object> guard;
    Ref<const Object> link;
    InlineFunction<void()> onUpdate;
    InlineFunction<void()> onComplete;
    InlineFunction<void()> onKill;
    int vibrato = 10;
    float elasticity = 1.0f;
    PathData path;
};

} // namespace TweenDetail

class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    static TweenEngine& Current();
    static bool HasCurrent();
    static void SetCurrent(TweenEngine* engine);

    // Advances every playing tween by this frame's scaled or unscaled delta times its own time
    // scale, then writes the values in creation order, so of two tweens on one value the later
    // one wins. Tweens created during the update (in callbacks) start with the next one.
    void Update(const TimeState& time);

    // Tweens created and not yet completed or killed.
    size_t Count() const { return _active.size() + _incoming.size() - _dead; }
    // Ends every tween where it stands, without callbacks; slots return to the pool at the
    // next Update.
    void KillAll();

    // For the tween factories: a fresh slot with default options, and its handle.
    TweenDetail::Slot& Create(TweenDetail::Mode mode, float duration);
    Tween HandleOf(const TweenDetail::Slot& slot) const;
    // The live slot a handle names (and the engine that owns it), or null.
    static TweenDetail::Slot* Resolve(const Tween& tween, TweenEngine** owner = nullptr);
    // A path tween's points, in a buffer kept from earlier path tweens.
    void SetPath(TweenDetail::Slot& s, Transform& transform, std::span<const Vector3> points);

    // For the lerps: the record and this frame's eased value of a slot, and whether the tween
    // in it writes next with `lerp` and nothing else to do.
    TweenDetail::Record& RecordAt(uint32_t index) const {
        return _chunks[index >> ChunkBits]->records[index & (ChunkSize - 1)];
    }
    float EasedAt(uint32_t index) const { return _eased[index]; }
    bool Continues(uint32_t index, TweenDetail::Lerper lerp) const {
        return _gates[index] == TweenDetail::Gate::Ready && RecordAt(index).lerp == lerp;
    }

    // Handle operations (see Tween).
    void Kill(TweenDetail::Slot& s, bool complete);
    void SetFlag(TweenDetail::Slot& s, uint8_t flag, bool on);
    void SetEase(TweenDetail::Slot& s, Ease ease);
    void SetTimeScale(TweenDetail::Slot& s, float scale);
    void SetLoops(TweenDetail::Slot& s, int count, LoopType type);
    float Elapsed(const TweenDetail::Slot& s) const;

private:
    static constexpr uint32_t ChunkBits = 8;
    static constexpr uint32_t ChunkSize = 1u << ChunkBits;
    struct Chunk {
        TweenDetail::Record records[ChunkSize];
        TweenDetail::Slot slots[ChunkSize];
    };

    TweenDetail::Slot& SlotAt(uint32_t index) const;
    TweenDetail::ClockSet& ClocksOf(const TweenDetail::Slot& s);
    float& Position(const TweenDetail::Slot& s);
    void AddClock(TweenDetail::Slot& s);
    void RemoveClock(TweenDetail::Slot& s);
    // The gate and clock bits after a change of phase or options.
    void Sync(TweenDetail::Slot& s);
    void AdvanceClocks(float scaled, float unscaled);
    void UpdateSlow(uint32_t index, float scaled, float unscaled);
    void Begin(TweenDetail::Slot& s);
    void Advance(TweenDetail::Slot& s, float dt);
    void EndCycles(TweenDetail::Slot& s);
    void Apply(TweenDetail::Slot& s, float t);
    void ApplyEased(TweenDetail::Slot& s, float eased);
    void ApplyOther(TweenDetail::Slot& s, float eased);
    void Notify(TweenDetail::Slot& s);
    void Shift(TweenDetail::Slot& s, int cycles);
    void LandOnEnd(TweenDetail::Slot& s);
    void Finish(TweenDetail::Slot& s);
    void Drop(TweenDetail::Slot& s);
    bool GuardsAlive(const TweenDetail::Slot& s) const;
    void Release(TweenDetail::Slot& s);
    void Compact();

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;   // slots in creation order
    std::vector<uint32_t> _incoming; // created during an update
    std::vector<uint8_t> _gates;     // per slot (Gate bits)
    std::vector<float> _eased;       // per slot: this frame's eased value, from the clocks
    std::vector<uint32_t> _due;      // slots whose clocks passed the end of a cycle this frame
    std::array<TweenDetail::ClockSet, EaseCount> _clocks; // by ease
    std::vector<std::unique_ptr<TweenDetail::PathBuffers>> _pathBuffers;
    std::vector<TweenDetail::PathBuffers*> _freePathBuffers;
    size_t _dead = 0; // dead slots still listed
    uint32_t _serial;
    bool _updating = false;
};

} // namespace Platform
