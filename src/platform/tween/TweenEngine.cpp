/*
 * Runs pooled tweens from creation to release. Create hands out a Pending slot; the first Update
 * after its delay calls Begin, which reads the start value and gives the tween a clock. From then
 * on AdvanceClocks moves the clocks and the write pass sends eased values to the setters, with
 * UpdateSlow taking whatever has a gate bit set. Drop marks an ended tween Dead but leaves it
 * listed, and Compact frees its slot after the pass, so callbacks can still run on it. Sync
 * derives gates and clock rates from a slot's fields, so it must follow a change to them.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace Platform {

using namespace TweenDetail;

namespace {
// Frame times summed in floats fall short of the exact total by a few ulps, so a 1 s tween
// stepped by 60 frames of 1/60 s must count as done: ends and delays allow this much.
constexpr float RelativeSlack = 1e-5f;
// Begin subtracts both slacks: a 1 s tween ends from 0.999989 s on. For a zero duration the result
// is -0.000001, and EndCycles recognises zero-length tweens by that sign.
constexpr float AbsoluteSlack = 1e-6f;

// Not owned. The destructor clears it if it still points at the engine going away.
TweenEngine* current = nullptr;
// Starts at 1 because a default handle holds engine 0, which Resolve takes to mean no tween.
uint32_t nextSerial = 1;
// Live engines by serial, so a handle never reaches an engine that is gone.
std::vector<std::pair<uint32_t, TweenEngine*>>& LiveEngines() {
    static std::vector<std::pair<uint32_t, TweenEngine*>> engines;
    return engines;
}

// The constructor takes w first while the vector keeps it last, so the order changes here and back
// again in FromQuaternion.
Quaternion ToQuaternion(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 FromQuaternion(const Quaternion& q) {
    return Vector4(q.x, q.y, q.z, q.w);
}

// Distances are running totals, so the last one is the whole length. They are empty until Begin
// fills them.
float PathLength(const PathData& p) {
    return p.buffers->distances.empty() ? 0.0f : p.buffers->distances.back();
}

// Finds the segment by binary search over the running totals. With distances 0, 2, 5 and distance
// 3, upper_bound gives index 2 and t = (3 - 2) / 3, a third of the way along the second segment.
// The early returns keep i between 1 and the last index. Needs at least one point.
Vector3 PointAt(const PathData& p, float distance) {
    const auto& d = p.buffers->distances;
    const auto& points = p.buffers->points;
    if (points.size() == 1 || distance <= 0.0f) return points.front();
    if (distance >= d.back()) return points.back();
    size_t i = static_cast<size_t>(std::upper_bound(d.begin(), d.end(), distance) - d.begin());
    float span = d[i] - d[i - 1];
    float t = span > 0.0f ? (distance - d[i - 1]) / span : 1.0f;
    return LerpUnclamped(points[i - 1], points[i], t);
}

// Swings that decay to nothing: the offset leaves along the punch, comes back past the start
// (by `elasticity` of the swing) and settles on the start at t = 1.
float PunchOffset(float t, int vibrato, float elasticity) {
    // Exact zeros at both ends, so rounding in the sine cannot leave the value beside its start.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // Each unit of vibrato is half a sine wave. With vibrato 10, t = 0.05 is the first peak, 1 *
    // 0.95 = 0.95, and t = 0.15 the first trough, -1 * elasticity * 0.85.
    float swing = std::sin(EaseDetail::Pi * static_cast<float>(std::max(vibrato, 1)) * t);
    if (swing < 0.0f) swing *= elasticity;
    return swing * (1.0f - t);
}
// Marks the callback as running, so a handle cannot replace it from inside itself.
void Call(Slot& s, const InlineFunction<void()>& fn, uint8_t bit) {
    s.calling |= bit;
    fn();
    s.calling &= static_cast<uint8_t>(~bit);
}

// Advances one ease's clocks and evaluates the curve for each, with the curve known at compile
// time: no branch on the ease, and the update streams through packed clocks.
} // namespace

// Registers the engine under a fresh serial, which its handles carry in place of a pointer.
TweenEngine::TweenEngine() : _serial(nextSerial++) {
    LiveEngines().push_back({_serial, this});
}

// Leaves the live list before releasing slots, so a handle held in a dying capture already
// resolves to null.
TweenEngine::~TweenEngine() {
    if (current == this) current = nullptr;
    auto& live = LiveEngines();
    std::erase_if(live, [this](const auto& e) { return e.second == this; });
    for (auto* list : {&_active, &_incoming})
        for (uint32_t index : *list)
            Release(SlotAt(index));
}

TweenEngine& TweenEngine::Current() {
    assert(current && "no tween engine: create an Engine first");
    return *current;
}
bool TweenEngine::HasCurrent() {
    return current != nullptr;
}
void TweenEngine::SetCurrent(TweenEngine* engine) {
    current = engine;
}

// The high bits choose the chunk and the low eight the slot: 600 is chunk 2, slot 88. Chunks are
// allocated separately, so a Slot reference stays valid while the pool grows.
Slot& TweenEngine::SlotAt(uint32_t index) const {
    return _chunks[index >> ChunkBits]->slots[index & (ChunkSize - 1)];
}
// Looks up by the slot's present ease, so the ease must not change while the slot has a clock
// there; SetEase takes the clock out first.
ClockSet& TweenEngine::ClocksOf(const Slot& s) {
    return _clocks[static_cast<size_t>(s.ease)];
}
float& TweenEngine::Position(const Slot& s) {
    return ClocksOf(s).position(s.clock);
}

// A match needs the serial, the generation and a live phase. Drop raises the generation, so a
// handle with generation 3 fails once the slot is at 4, even after the slot is reused.
Slot* TweenEngine::Resolve(const Tween& tween, TweenEngine** owner) {
    if (tween._engine == 0) return nullptr;
    for (const auto& [serial, engine] : LiveEngines()) {
        if (serial != tween._engine) continue;
        if (tween._index >= engine->_chunks.size() * ChunkSize) return nullptr;
        Slot& s = engine->SlotAt(tween._index);
        bool live =
            s.generation == tween._generation && (s.phase == Phase::Pending || s.phase == Phase::Running);
        if (!live) return nullptr;
        if (owner) *owner = engine;
        return &s;
    }
    return nullptr;
}

Tween TweenEngine::HandleOf(const Slot& slot) const {
    return Tween(_serial, slot.index, slot.generation);
}

// Grows the pool by a chunk when no slot is free, then resets the options. The generation is left
// as it is, since resetting it would bring old handles back to life.
Slot& TweenEngine::Create(Mode mode, float duration) {
    if (_free.empty()) {
        const auto base = static_cast<uint32_t>(_chunks.size() * ChunkSize);
        _chunks.push_back(std::make_unique<Chunk>());
        // Room for every slot in the pool, so returning slots in Compact does not allocate.
        _free.reserve(_chunks.size() * ChunkSize);
        _gates.resize(_chunks.size() * ChunkSize, Gate::Gone);
        _eased.resize(_chunks.size() * ChunkSize, 0.0f);
        Chunk& chunk = *_chunks.back();
        // Filled backwards because slots are taken from the back: a new chunk hands out its lowest
        // index first, which puts its records in creation order.
        for (uint32_t i = ChunkSize; i-- > 0;) {
            chunk.slots[i].record = &chunk.records[i];
            chunk.slots[i].index = base + i;
            _free.push_back(base + i);
        }
    }
    Slot& s = SlotAt(_free.back());
    _free.pop_back();
    s.phase = Phase::Pending;
    s.flags = 0;
    s.ease = DefaultEase;
    s.loopType = LoopType::Restart;
    s.mode = mode;
    s.calling = 0;
    s.clock = NoClock;
    s.delay = 0.0f;
    s.duration = duration;
    s.inverseDuration = 0.0f;
    s.timeScale = 1.0f;
    s.loops = 1;
    s.cycle = 0;
    s.record->start = s.record->change = s.end = Vector4(0.0f);
    s.vibrato = 10;
    s.elasticity = 1.0f;
    s.path = PathData{};
    Sync(s);
    (_updating ? _incoming : _active).push_back(s.index);
    return s;
}

// Copies the points, so the span need not outlive the call. The extra element reserved lets Begin
// insert the start position without reallocating. Call it once per slot, as a second call would
// overwrite the pointer to the first buffer.
void TweenEngine::SetPath(Slot& s, Transform& transform, std::span<const Vector3> points) {
    if (_freePathBuffers.empty()) {
        _pathBuffers.push_back(std::make_unique<PathBuffers>());
        _freePathBuffers.push_back(_pathBuffers.back().get());
    }
    PathBuffers* buffers = _freePathBuffers.back();
    _freePathBuffers.pop_back();
    // The start position goes in front when the tween starts.
    buffers->points.reserve(points.size() + 1);
    buffers->points.assign(points.begin(), points.end());
    buffers->distances.reserve(points.size() + 1);
    s.path.transform = &transform;
    s.path.buffers = buffers;
}

bool TweenEngine::GuardsAlive(const Slot& s) const {
    // An empty Ref reads the same whether it was never set or its target died, so the flags
    // say which ones were set.
    return (!(s.flags & Flag::Guarded) || s.guard) && (!(s.flags & Flag::Linked) || s.link);
}

// Rebuilds the gate and, if there is a clock, its rates and direction. Due is carried over because
// a callback may change a tween whose clock has passed its end this frame but whose turn to be
// written has not come; without the bit that end would be missed.
void TweenEngine::Sync(Slot& s) {
    uint8_t gate = _gates[s.index] & Gate::Due;
    switch (s.phase) {
    case Phase::Pending:
        gate |= Gate::Waiting;
        break;
    case Phase::Running:
        break;
    case Phase::Free:
    case Phase::Dead:
        // Replaces Due as well. The flags below may still add bits to Gone, so it has to be tested
        // as a bit and not by equality.
        gate = Gate::Gone;
        break;
    }
    if (s.flags & Flag::Paused) gate |= Gate::Held;
    if (s.flags & Flag::Watched) gate |= Gate::Checked;
    if (s.mode != Mode::Lerp || (s.flags & Flag::Notify)) gate |= Gate::Unusual;
    _gates[s.index] = gate;
    if (s.clock == NoClock) return;
    ClockSet& clocks = ClocksOf(s);
    // Pausing stops the clock through a zero rate, which keeps its position for when play resumes.
    const float rate = (s.flags & Flag::Paused) ? 0.0f : s.timeScale;
    const bool unscaled = (s.flags & Flag::Unscaled) != 0;
    clocks.SetRates(s.clock, unscaled ? 0.0f : rate, unscaled ? rate : 0.0f);
    // Odd yoyo cycles use t = 1 - position / duration: 0.5 s into a 2 s cycle gives 0.75. Apply
    // must mirror in the same way.
    const bool backwards = s.loopType == LoopType::Yoyo && (s.cycle & 1);
    clocks.SetCurve(s.clock, backwards ? 1.0f : 0.0f, backwards ? -s.inverseDuration : s.inverseDuration);
}

void TweenEngine::AddClock(Slot& s) {
    s.clock = ClocksOf(s).Add(s.index);
}

// Removal can move another clock into the gap. The set returns the slot that owns the moved clock,
// and that slot's index must be corrected or it would drive the wrong tween.
void TweenEngine::RemoveClock(Slot& s) {
    if (s.clock == NoClock) return;
    const uint32_t moved = ClocksOf(s).Remove(s.clock);
    if (moved != s.index) SlotAt(moved).clock = s.clock;
    s.clock = NoClock;
}

void TweenEngine::SetFlag(Slot& s, uint8_t flag, bool on) {
    s.flags = on ? static_cast<uint8_t>(s.flags | flag) : static_cast<uint8_t>(s.flags & ~flag);
    Sync(s);
}

// A running tween takes its clock state along to the new set. The order matters: RemoveClock finds
// the old set through s.ease, so the ease changes after it.
void TweenEngine::SetEase(Slot& s, Ease ease) {
    if (s.clock == NoClock) {
        s.ease = ease;
        return;
    }
    const ClockSet::State state = ClocksOf(s).Get(s.clock);
    RemoveClock(s);
    s.ease = ease;
    s.clock = ClocksOf(s).Add(s.index, state);
}

// Negative scales become 0, so time does not run backwards. The scale also applies to the delay,
// and 0 holds it.
void TweenEngine::SetTimeScale(Slot& s, float scale) {
    s.timeScale = std::max(scale, 0.0f);
    Sync(s);
}

void TweenEngine::SetLoops(Slot& s, int count, LoopType type) {
    // Any negative count means endless and 0 becomes 1: -5 gives -1, 0 gives 1, 3 gives 3.
    s.loops = count < 0 ? -1 : std::max(count, 1);
    s.loopType = type;
    Sync(s);
}

float TweenEngine::Elapsed(const Slot& s) const {
    return s.clock == NoClock ? 0.0f : _clocks[static_cast<size_t>(s.ease)].Get(s.clock).position;
}

// Runs before any value is written. It fills _eased and sets the Due gates that the write pass
// then reads.
void TweenEngine::AdvanceClocks(float scaled, float unscaled) {
    _due.clear();
    for (size_t e = 0; e < _clocks.size(); ++e)
        if (!_clocks[e].empty())
            _clocks[e].Advance(static_cast<Ease>(e), scaled, unscaled, _eased.data(), _gates.data(),
                               Gate::Due, _due);
    // Ends of cycles are scattered over the pool: their slots are asked for all at once, long
    // before the write pass reaches them.
    for (uint32_t index : _due)
        __builtin_prefetch(&SlotAt(index));
}

// Clocks first, then writes, then the lists. New tweens join _active before Compact, so one
// created and killed within the same update is released too.
void TweenEngine::Update(const TimeState& time) {
    _updating = true;
    const float scaled = time.deltaTime;
    const float unscaled = time.unscaledDeltaTime;
    AdvanceClocks(scaled, unscaled);
    // Callbacks may create tweens, but those wait in _incoming: the list stays put. A setter
    // may create one too, which can move _gates and _eased: they are read afresh each time.
    const uint32_t* list = _active.data();
    const size_t n = _active.size();
    for (size_t i = 0; i < n;) {
        const uint32_t index = list[i];
        if (_gates[index] != Gate::Ready) [[unlikely]] {
            UpdateSlow(index, scaled, unscaled);
            ++i;
            continue;
        }
        // Writes a run of neighbouring plain lerps in one call and skips past them, so the lerper
        // must report at least one or the loop would stand still.
        i += RecordAt(index).lerp(*this, list + i, n - i);
    }
    _updating = false;
    if (!_incoming.empty()) {
        _active.insert(_active.end(), _incoming.begin(), _incoming.end());
        _incoming.clear();
    }
    if (_dead > 0) Compact();
}

// Waiting, paused, watched, at the end of a cycle, not a plain lerp, or gone.
void TweenEngine::UpdateSlow(uint32_t index, float scaled, float unscaled) {
    const uint8_t gate = _gates[index];
    // A tween paused after its clock passed an end keeps Due through Sync, and that end is handled
    // once it plays again.
    if (gate & (Gate::Gone | Gate::Held)) return;
    Slot& s = SlotAt(index);
    if ((gate & Gate::Checked) && !GuardsAlive(s)) {
        Drop(s);
        return;
    }
    // With 0.1 s of delay left and a 0.25 s step, the tween starts 0.15 s in. Without a delay it
    // starts on its first update with the full step.
    if (gate & Gate::Waiting) {
        float dt = ((s.flags & Flag::Unscaled) ? unscaled : scaled) * s.timeScale;
        s.delay -= dt;
        if (s.delay > AbsoluteSlack * 10.0f) return;
        // The part of the frame after the delay counts towards the tween.
        dt = std::max(0.0f, -s.delay);
        s.delay = 0.0f;
        Begin(s);
        Advance(s, dt);
        return;
    }
    if (gate & Gate::Due) {
        EndCycles(s);
        return;
    }
    ApplyEased(s, _eased[index]);
    Notify(s);
}

// Reads the start value now, not at creation, so changes made during the delay count. Lerp stores
// a difference: from 2 to 5, or from 2 by a relative 3, both give a change of 3.
void TweenEngine::Begin(Slot& s) {
    s.phase = Phase::Running;
    s.cycle = 0;
    Record& r = *s.record;
    const bool relative = (s.flags & Flag::Relative) != 0;
    float distance = 0.0f;
    switch (s.mode) {
    case Mode::Lerp: {
        r.start = s.read(s.getter.Get());
        Vector4 end = relative ? r.start + s.end : s.end;
        r.change = end - r.start;
        distance = glm::length(r.change);
        break;
    }
    case Mode::Slerp: {
        Quaternion from = glm::normalize(ToQuaternion(s.read(s.getter.Get())));
        Quaternion to = ToQuaternion(s.end);
        // The relative turn is multiplied on the right, so it is applied in the start rotation's
        // own axes.
        if (relative) to = from * to;
        to = glm::normalize(to);
        // The shortest way: q and -q are the same rotation.
        if (glm::dot(from, to) < 0.0f) to = -to;
        r.start = FromQuaternion(from);
        r.change = FromQuaternion(to);
        distance = Angle(from, to);
        break;
    }
    case Mode::Punch:
        r.start = s.read(s.getter.Get());
        r.change = s.end;
        // A punch returns to where it began: there is no distance to set a speed by.
        s.flags &= static_cast<uint8_t>(~Flag::SpeedBased);
        break;
    case Mode::Path: {
        PathData& p = s.path;
        auto& points = p.buffers->points;
        auto& distances = p.buffers->distances;
        const Vector3 from = p.transform->position();
        // Relative points are moved before the start goes in front, otherwise the start would be
        // offset by itself. From x = 1, a relative point at 2 gives the path 1, 3 with length 2.
        if (relative)
            for (auto& point : points)
                point += from;
        points.insert(points.begin(), from);
        distances.clear();
        float total = 0.0f;
        distances.push_back(0.0f);
        for (size_t i = 1; i < points.size(); ++i) {
            total += Distance(points[i - 1], points[i]);
            distances.push_back(total);
        }
        distance = total;
        break;
    }
    }
    // From here on duration is in seconds: 10 units at speed 5 take 2 s.
    if (s.flags & Flag::SpeedBased) {
        const float speed = s.duration;
        // A speed of zero never gets there.
        s.duration = speed > 0.0f ? distance / speed : std::numeric_limits<float>::infinity();
    }
    s.duration = std::max(s.duration, 0.0f);
    // Zero for both zero and endless durations, which avoids dividing by zero and keeps an endless
    // tween at t = 0.
    s.inverseDuration = s.duration > 0.0f && std::isfinite(s.duration) ? 1.0f / s.duration : 0.0f;
    // The clock must exist before its finish is set, and Sync comes last because it copies the
    // phase, rate and inverse duration into gate and clock.
    AddClock(s);
    ClocksOf(s).finishAt(s.clock) = s.duration * (1.0f - RelativeSlack) - AbsoluteSlack;
    Sync(s);
}

// Steps a tween that began this frame, since its clock was added after AdvanceClocks had run. dt
// already includes the tween's time scale.
void TweenEngine::Advance(Slot& s, float dt) {
    ClockSet& clocks = ClocksOf(s);
    const float position = clocks.position(s.clock) += dt;
    if (position < clocks.finishAt(s.clock)) [[likely]] {
        Apply(s, position * s.inverseDuration);
        Notify(s);
        return;
    }
    EndCycles(s);
}

// Mirrors the time before the curve is evaluated, so a backward loop retraces the forward one.
void TweenEngine::Apply(Slot& s, float t) {
    const bool backwards = s.loopType == LoopType::Yoyo && (s.cycle & 1);
    ApplyEased(s, Evaluate(s.ease, backwards ? 1.0f - t : t));
}

void TweenEngine::ApplyEased(Slot& s, float eased) {
    if (s.mode == Mode::Lerp) [[likely]] {
        // The lerper reads its value through EasedAt, so it has to be stored there first. A count
        // of 1 keeps it from writing the tweens that follow.
        _eased[s.index] = eased;
        s.record->lerp(*this, &s.index, 1);
        return;
    }
    ApplyOther(s, eased);
}

void TweenEngine::Notify(Slot& s) {
    if (s.flags & Flag::Notify) Call(s, s.onUpdate, 1);
}

void TweenEngine::ApplyOther(Slot& s, float eased) {
    Record& r = *s.record;
    switch (s.mode) {
    case Mode::Lerp:
        break;
    case Mode::Slerp: {
        Quaternion q = glm::slerp(ToQuaternion(r.start), ToQuaternion(r.change), eased);
        s.write(r, FromQuaternion(q));
        break;
    }
    // The eased value serves as the punch's time, so the ease changes the pace of the swings and
    // not their height directly.
    case Mode::Punch:
        s.write(r, r.start + r.change * PunchOffset(eased, s.vibrato, s.elasticity));
        break;
    case Mode::Path: {
        PathData& p = s.path;
        Transform& t = *p.transform;
        const float total = PathLength(p);
        // Clamped, so an ease that overshoots stops at the ends of the path.
        const float along = std::clamp(eased, 0.0f, 1.0f) * total;
        const Vector3 position = PointAt(p, along) + p.offset;
        if (p.lookAhead <= 0.0f || total <= 0.0f) {
            t.SetPosition(position);
            break;
        }
        // Near the end there is no path left to look at; keep the last stretch's direction.
        const float ahead = std::min(p.lookAhead, 1.0f) * total;
        Vector3 direction = along + ahead <= total ? PointAt(p, along + ahead) - PointAt(p, along)
                                                   : PointAt(p, total) - PointAt(p, total - ahead);
        // Points that coincide give no direction to look in, so the rotation stays as it is.
        if (glm::dot(direction, direction) < 1e-12f) {
            t.SetPosition(position);
            break;
        }
        Quaternion look = LookRotation(direction);
        if (p.lockRotation != Axis::None) {
            Vector3 euler = EulerAngles(look);
            const Vector3 kept = t.eulerAngles();
            if (HasAxis(p.lockRotation, Axis::X)) euler.x = kept.x;
            if (HasAxis(p.lockRotation, Axis::Y)) euler.y = kept.y;
            if (HasAxis(p.lockRotation, Axis::Z)) euler.z = kept.z;
            look = Euler(euler);
        }
        t.SetPositionAndRotation(position, look);
        break;
    }
    }
}

// Moves an incremental tween's start on by `cycles` loops.
void TweenEngine::Shift(Slot& s, int cycles) {
    // Other loop types run from the same start again. For a lerp from 0 with change 5, two cycles
    // move the start to 10.
    if (s.loopType != LoopType::Incremental || cycles <= 0) return;
    Record& r = *s.record;
    switch (s.mode) {
    case Mode::Lerp:
        r.start += r.change * static_cast<float>(cycles);
        break;
    case Mode::Slerp: {
        Quaternion from = ToQuaternion(r.start), to = ToQuaternion(r.change);
        // The turn of one loop, applied again for each cycle. Normalizing every time keeps
        // rounding errors from building up.
        const Quaternion step = to * glm::inverse(from);
        for (int i = 0; i < cycles; ++i) {
            from = to;
            to = glm::normalize(step * to);
        }
        r.start = FromQuaternion(from);
        r.change = FromQuaternion(to);
        break;
    }
    case Mode::Punch:
        break;
    case Mode::Path: {
        const auto& points = s.path.buffers->points;
        s.path.offset += (points.back() - points.front()) * static_cast<float>(cycles);
        break;
    }
    }
}

// Handles one or more cycle ends passed in a single step, with at most one OnUpdate call.
void TweenEngine::EndCycles(Slot& s) {
    // Cleared first because Sync preserves it; left set, the next update would end a cycle again.
    _gates[s.index] &= static_cast<uint8_t>(~Gate::Due);
    float& position = Position(s);
    if (ClocksOf(s).finishAt(s.clock) <= 0.0f) {
        // A zero-length tween plays all its loops at once; endless ones end after the first.
        LandOnEnd(s);
        return;
    }
    // A position of 2.3 s in a 1 s loop gives 2 cycles done. At least one is counted, as the clock
    // may finish slightly short of the duration. The 64-bit sum cannot overflow when the cycle is
    // added.
    const auto done =
        std::max<int64_t>(1, static_cast<int64_t>(std::floor(position * s.inverseDuration + RelativeSlack)));
    if (s.loops >= 0 && s.cycle + done >= s.loops) {
        LandOnEnd(s);
        return;
    }
    const int cycles = static_cast<int>(done);
    Shift(s, cycles);
    s.cycle += cycles;
    // The rest is carried over, 0.3 s in that case, so loops keep time across uneven frames. Sync
    // follows because the new cycle may turn a yoyo around.
    position = std::max(0.0f, position - static_cast<float>(cycles) * s.duration);
    const float t = position * s.inverseDuration;
    Sync(s);
    Apply(s, t);
    Notify(s);
}

// Jumps to the last loop: with 4 loops and cycle 1, it shifts by 2 and sets cycle 3. A yoyo ending
// on an odd cycle therefore lands on its start value. An endless tween ends its present loop.
void TweenEngine::LandOnEnd(Slot& s) {
    const int last = s.loops < 0 ? s.cycle : std::max(s.loops, 1) - 1;
    Shift(s, last - s.cycle);
    s.cycle = last;
    Position(s) = s.duration;
    Sync(s);
    Apply(s, 1.0f);
    // Completing from inside OnUpdate must not run OnUpdate again (nor endlessly).
    if ((s.flags & Flag::Notify) && !(s.calling & 1)) Call(s, s.onUpdate, 1);
    // A callback may have killed it already.
    if (s.phase == Phase::Running) Finish(s);
}

// Drops first, so inside these callbacks the tween's handle already reads as dead and cannot kill
// it again. The slot and its captures last until Compact.
void TweenEngine::Finish(Slot& s) {
    Drop(s);
    if (s.onComplete) Call(s, s.onComplete, 2);
    if (s.onKill) Call(s, s.onKill, 4);
}

// Call once per live slot: each call counts one dead slot and retires the handles. The index stays
// listed, since Update may be walking the list.
void TweenEngine::Drop(Slot& s) {
    RemoveClock(s);
    s.phase = Phase::Dead;
    ++s.generation;
    ++_dead;
    Sync(s);
}

void TweenEngine::Kill(Slot& s, bool complete) {
    if (!complete) {
        Drop(s);
        if (s.onKill) Call(s, s.onKill, 4);
        return;
    }
    // Completing would read or write through the guarded object, so a dead guard or link ends the
    // tween without callbacks.
    if ((s.flags & Flag::Watched) && !GuardsAlive(s)) {
        Drop(s);
        return;
    }
    // LandOnEnd needs a start value and a clock, so a tween still waiting begins here and the rest
    // of its delay is skipped.
    if (s.phase == Phase::Pending) Begin(s);
    LandOnEnd(s);
}

// Skips slots already dead, which would otherwise be counted twice in _dead.
void TweenEngine::KillAll() {
    for (auto* list : {&_active, &_incoming})
        for (uint32_t index : *list)
            if (Slot& s = SlotAt(index); s.phase != Phase::Dead) Drop(s);
}

// Callbacks and captures die here, never while one of them may be running.
void TweenEngine::Release(Slot& s) {
    RemoveClock(s);
    s.phase = Phase::Free;
    // Runs before the other function pointers are cleared, while the record is still whole.
    if (s.dispose) s.dispose(*s.record);
    s.dispose = nullptr;
    s.record->lerp = nullptr;
    s.write = nullptr;
    s.getter.Reset();
    s.read = nullptr;
    s.guard.Reset();
    s.link.Reset();
    s.onUpdate.Reset();
    s.onComplete.Reset();
    s.onKill.Reset();
    if (s.path.buffers) {
        // Clearing keeps the capacity, so the next path tween can reuse the memory.
        s.path.buffers->points.clear();
        s.path.buffers->distances.clear();
        _freePathBuffers.push_back(s.path.buffers);
        s.path = PathData{};
    }
    Sync(s);
}

// Closes the gaps in place and keeps the order, which decides which of two tweens on one value
// wins: 4, 7 (dead), 9 becomes 4, 9. A slot is released before its index goes back to the free
// list.
void TweenEngine::Compact() {
    auto out = _active.begin();
    for (uint32_t index : _active) {
        Slot& s = SlotAt(index);
        if (s.phase != Phase::Dead) {
            *out++ = index;
            continue;
        }
        Release(s);
        _free.push_back(index);
    }
    _active.erase(out, _active.end());
    _dead = 0;
}

} // namespace Platform
