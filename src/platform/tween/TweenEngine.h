#pragma once
// Owns the running tweens and advances each on its own clock once per frame. Tweens live in a
// pool of fixed slots; a handle is an index and a generation, never a pointer, so a handle to
// a finished tween simply reads as dead.
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineCallable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Object;
class Transform;
class Tween;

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

// Values of every tweenable type travel as four floats (a quaternion as x, y, z, w).
struct Slot;
using Writer = void (*)(void* setter, Vector4 value);
// start + change * eased, in the value's own type, handed to the setter.
using Lerper = void (*)(Slot& s, float eased);
using Reader = Vector4 (*)(void* getter);

struct PathData {
    Transform* transform = nullptr;
    std::vector<Vector3> points;  // as given; from the start position once started
    std::vector<float> distances; // along the path to each point
    Vector3 offset{0.0f};         // incremental loops shift the whole path
    float lookAhead = 0.0f;       // fraction of the path; 0 keeps the rotation
    Axis lockRotation = Axis::None;
};

// What a tween touches less than every frame: options read at start, callbacks, handles.
struct Cold {
    uint32_t generation = 1;
    uint32_t index = 0;
    float delay = 0.0f;    // left to wait, on the tween's own clock
    float duration = 0.0f; // seconds per cycle (the speed, before a speed-based tween starts)
    int32_t loops = 1;     // cycles in all; -1 forever
    uint8_t calling = 0;   // bits of the callbacks running now (1 update, 2 complete, 4 kill)
    Writer write = nullptr;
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

// What every frame reads, two cache lines; slots sit side by side so the update streams
// through them.
struct alignas(64) Slot {
    Phase phase = Phase::Free;
    uint8_t flags = 0;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    Mode mode = Mode::Lerp;
    float position = 0.0f; // seconds into the current cycle
    float inverseDuration = 0.0f;
    float finishAt = 0.0f; // the duration, less what float sums of frame times lose
    float timeScale = 1.0f;
    int32_t cycle = 0;
    Vector4 start{0.0f};
    Vector4 change{0.0f}; // end - start; the end rotation for Slerp, the punch for Punch
    Lerper lerp = nullptr;
    Cold* cold = nullptr;
    CallableStorage<32> setter;
};
static_assert(sizeof(Slot) == 128);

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
    // scale. Tweens created during the update (in callbacks) start with the next one.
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

    // Handle operations (see Tween).
    void Kill(TweenDetail::Slot& s, bool complete);

private:
    struct Chunk;
    static constexpr uint32_t ChunkBits = 8;
    static constexpr uint32_t ChunkSize = 1u << ChunkBits;

    TweenDetail::Slot& SlotAt(uint32_t index) const;
    void UpdateSlow(TweenDetail::Slot& s, float scaled, float unscaled);
    void Begin(TweenDetail::Slot& s);
    void Advance(TweenDetail::Slot& s, float dt);
    void EndCycles(TweenDetail::Slot& s);
    void Apply(TweenDetail::Slot& s, float t);
    void ApplyOther(TweenDetail::Slot& s, float eased);
    void Shift(TweenDetail::Slot& s, int cycles);
    void LandOnEnd(TweenDetail::Slot& s);
    void Finish(TweenDetail::Slot& s);
    void Drop(TweenDetail::Slot& s);
    bool GuardsAlive(const TweenDetail::Slot& s) const;
    void Compact();

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;
    std::vector<TweenDetail::Slot*> _active;   // in creation order
    std::vector<TweenDetail::Slot*> _incoming; // created during an update
    size_t _dead = 0;                          // dead slots still listed
    uint32_t _serial;
    bool _updating = false;
};

} // namespace Platform
