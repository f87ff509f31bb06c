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
constexpr float AbsoluteSlack = 1e-6f;
constexpr size_t PrefetchAhead = 16;

TweenEngine* current = nullptr;
uint32_t nextSerial = 1;
// Live engines by serial, so a handle never reaches an engine that is gone.
std::vector<std::pair<uint32_t, TweenEngine*>>& LiveEngines() {
    static std::vector<std::pair<uint32_t, TweenEngine*>> engines;
    return engines;
}

Quaternion ToQuaternion(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 FromQuaternion(const Quaternion& q) {
    return Vector4(q.x, q.y, q.z, q.w);
}

float PathLength(const PathData& p) {
    return p.distances.empty() ? 0.0f : p.distances.back();
}

Vector3 PointAt(const PathData& p, float distance) {
    const auto& d = p.distances;
    if (p.points.size() == 1 || distance <= 0.0f) return p.points.front();
    if (distance >= d.back()) return p.points.back();
    size_t i = static_cast<size_t>(std::upper_bound(d.begin(), d.end(), distance) - d.begin());
    float span = d[i] - d[i - 1];
    float t = span > 0.0f ? (distance - d[i - 1]) / span : 1.0f;
    return LerpUnclamped(p.points[i - 1], p.points[i], t);
}

// Swings that decay to nothing: the offset leaves along the punch, comes back past the start
// (by `elasticity` of the swing) and settles on the start at t = 1.
float PunchOffset(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    float swing = std::sin(EaseDetail::Pi * static_cast<float>(std::max(vibrato, 1)) * t);
    if (swing < 0.0f) swing *= elasticity;
    return swing * (1.0f - t);
}
// Marks the callback as running, so a handle cannot replace it from inside itself.
void Call(Slot& s, const InlineFunction<void()>& fn, uint8_t bit) {
    s.cold->calling |= bit;
    fn();
    s.cold->calling &= static_cast<uint8_t>(~bit);
}
} // namespace

struct TweenEngine::Chunk {
    Slot slots[ChunkSize];
    Cold cold[ChunkSize];
};

TweenEngine::TweenEngine() : _serial(nextSerial++) {
    LiveEngines().push_back({_serial, this});
}

TweenEngine::~TweenEngine() {
    if (current == this) current = nullptr;
    auto& live = LiveEngines();
    std::erase_if(live, [this](const auto& e) { return e.second == this; });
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

Slot& TweenEngine::SlotAt(uint32_t index) const {
    return _chunks[index >> ChunkBits]->slots[index & (ChunkSize - 1)];
}

Slot* TweenEngine::Resolve(const Tween& tween, TweenEngine** owner) {
    if (tween._engine == 0) return nullptr;
    for (const auto& [serial, engine] : LiveEngines()) {
        if (serial != tween._engine) continue;
        if (tween._index >= engine->_chunks.size() * ChunkSize) return nullptr;
        Slot& s = engine->SlotAt(tween._index);
        bool live = s.cold->generation == tween._generation &&
                    (s.phase == Phase::Pending || s.phase == Phase::Running);
        if (!live) return nullptr;
        if (owner) *owner = engine;
        return &s;
    }
    return nullptr;
}

Tween TweenEngine::HandleOf(const Slot& slot) const {
    return Tween(_serial, slot.cold->index, slot.cold->generation);
}

Slot& TweenEngine::Create(Mode mode, float duration) {
    if (_free.empty()) {
        const auto base = static_cast<uint32_t>(_chunks.size() * ChunkSize);
        _chunks.push_back(std::make_unique<Chunk>());
        _free.reserve(_chunks.size() * ChunkSize);
        Chunk& chunk = *_chunks.back();
        for (uint32_t i = ChunkSize; i-- > 0;) {
            chunk.slots[i].cold = &chunk.cold[i];
            chunk.cold[i].index = base + i;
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
    s.cold->delay = 0.0f;
    s.position = 0.0f;
    s.cold->duration = duration;
    s.inverseDuration = 0.0f;
    s.finishAt = 0.0f;
    s.timeScale = 1.0f;
    s.cold->loops = 1;
    s.cycle = 0;
    s.start = s.change = s.cold->end = Vector4(0.0f);
    s.cold->calling = 0;
    s.cold->vibrato = 10;
    s.cold->elasticity = 1.0f;
    s.cold->path.transform = nullptr;
    s.cold->path.offset = Vector3(0.0f);
    s.cold->path.lookAhead = 0.0f;
    s.cold->path.lockRotation = Axis::None;
    (_updating ? _incoming : _active).push_back(&s);
    return s;
}

bool TweenEngine::GuardsAlive(const Slot& s) const {
    // An empty Ref reads the same whether it was never set or its target died, so the flags
    // say which ones were set.
    return (!(s.flags & Flag::Guarded) || s.cold->guard) && (!(s.flags & Flag::Linked) || s.cold->link);
}

void TweenEngine::Update(const TimeState& time) {
    _updating = true;
    const float scaled = time.deltaTime;
    const float unscaled = time.unscaledDeltaTime;
    // Callbacks may create tweens, but those wait in _incoming: the list stays put.
    Slot* const* list = _active.data();
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        // Slots are far apart in memory: ask for the next ones' two hot lines early.
        if (i + PrefetchAhead < n) {
            const char* next = reinterpret_cast<const char*>(list[i + PrefetchAhead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        Slot& s = *list[i];
        const uint8_t flags = s.flags;
        if (s.phase != Phase::Running || (flags & (Flag::Paused | Flag::Watched))) [[unlikely]] {
            UpdateSlow(s, scaled, unscaled);
            continue;
        }
        // Advance and Apply written out: this loop runs over every tween each frame.
        s.position += ((flags & Flag::Unscaled) ? unscaled : scaled) * s.timeScale;
        if (s.position >= s.finishAt) [[unlikely]] {
            EndCycles(s);
            continue;
        }
        float t = s.position * s.inverseDuration;
        if (s.loopType == LoopType::Yoyo && (s.cycle & 1)) t = 1.0f - t;
        const float eased = EaseDetail::EvaluateInline(s.ease, t);
        if (s.mode == Mode::Lerp) [[likely]]
            s.lerp(s, eased);
        else
            ApplyOther(s, eased);
        if (flags & Flag::Notify) Call(s, s.cold->onUpdate, 1);
    }
    _updating = false;
    if (!_incoming.empty()) {
        _active.insert(_active.end(), _incoming.begin(), _incoming.end());
        _incoming.clear();
    }
    if (_dead > 0) Compact();
}

// Dead, paused, watched or not yet started.
void TweenEngine::UpdateSlow(Slot& s, float scaled, float unscaled) {
    if (s.phase == Phase::Dead || (s.flags & Flag::Paused)) return;
    if ((s.flags & Flag::Watched) && !GuardsAlive(s)) {
        Drop(s);
        return;
    }
    float dt = ((s.flags & Flag::Unscaled) ? unscaled : scaled) * s.timeScale;
    if (s.phase == Phase::Pending) {
        s.cold->delay -= dt;
        if (s.cold->delay > AbsoluteSlack * 10.0f) return;
        // The part of the frame after the delay counts towards the tween.
        dt = std::max(0.0f, -s.cold->delay);
        s.cold->delay = 0.0f;
        Begin(s);
    }
    Advance(s, dt);
}

void TweenEngine::Begin(Slot& s) {
    s.phase = Phase::Running;
    s.position = 0.0f;
    s.cycle = 0;
    const bool relative = (s.flags & Flag::Relative) != 0;
    float distance = 0.0f;
    switch (s.mode) {
    case Mode::Lerp: {
        s.start = s.cold->read(s.cold->getter.Get());
        Vector4 end = relative ? s.start + s.cold->end : s.cold->end;
        s.change = end - s.start;
        distance = glm::length(s.change);
        break;
    }
    case Mode::Slerp: {
        Quaternion from = glm::normalize(ToQuaternion(s.cold->read(s.cold->getter.Get())));
        Quaternion to = ToQuaternion(s.cold->end);
        if (relative) to = from * to;
        to = glm::normalize(to);
        // The shortest way: q and -q are the same rotation.
        if (glm::dot(from, to) < 0.0f) to = -to;
        s.start = FromQuaternion(from);
        s.change = FromQuaternion(to);
        distance = Angle(from, to);
        break;
    }
    case Mode::Punch:
        s.start = s.cold->read(s.cold->getter.Get());
        s.change = s.cold->end;
        // A punch returns to where it began: there is no distance to set a speed by.
        s.flags &= static_cast<uint8_t>(~Flag::SpeedBased);
        break;
    case Mode::Path: {
        PathData& p = s.cold->path;
        const Vector3 from = p.transform->position();
        if (relative)
            for (auto& point : p.points)
                point += from;
        p.points.insert(p.points.begin(), from);
        p.distances.clear();
        float total = 0.0f;
        p.distances.push_back(0.0f);
        for (size_t i = 1; i < p.points.size(); ++i) {
            total += Distance(p.points[i - 1], p.points[i]);
            p.distances.push_back(total);
        }
        distance = total;
        break;
    }
    }
    if (s.flags & Flag::SpeedBased) {
        const float speed = s.cold->duration;
        // A speed of zero never gets there.
        s.cold->duration = speed > 0.0f ? distance / speed : std::numeric_limits<float>::infinity();
    }
    s.cold->duration = std::max(s.cold->duration, 0.0f);
    s.inverseDuration =
        s.cold->duration > 0.0f && std::isfinite(s.cold->duration) ? 1.0f / s.cold->duration : 0.0f;
    s.finishAt = s.cold->duration * (1.0f - RelativeSlack) - AbsoluteSlack;
}

void TweenEngine::Advance(Slot& s, float dt) {
    s.position += dt;
    if (s.position < s.finishAt) [[likely]] {
        Apply(s, s.position * s.inverseDuration);
        if (s.flags & Flag::Notify) Call(s, s.cold->onUpdate, 1);
        return;
    }
    EndCycles(s);
}

void TweenEngine::Apply(Slot& s, float t) {
    const bool backwards = s.loopType == LoopType::Yoyo && (s.cycle & 1);
    const float eased = Evaluate(s.ease, backwards ? 1.0f - t : t);
    if (s.mode == Mode::Lerp) [[likely]] {
        s.lerp(s, eased);
        return;
    }
    ApplyOther(s, eased);
}

void TweenEngine::ApplyOther(Slot& s, float eased) {
    switch (s.mode) {
    case Mode::Lerp:
        break;
    case Mode::Slerp: {
        Quaternion q = glm::slerp(ToQuaternion(s.start), ToQuaternion(s.change), eased);
        s.cold->write(s.setter.Get(), FromQuaternion(q));
        break;
    }
    case Mode::Punch:
        s.cold->write(s.setter.Get(),
                      s.start + s.change * PunchOffset(eased, s.cold->vibrato, s.cold->elasticity));
        break;
    case Mode::Path: {
        PathData& p = s.cold->path;
        Transform& t = *p.transform;
        const float total = PathLength(p);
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
    if (s.loopType != LoopType::Incremental || cycles <= 0) return;
    switch (s.mode) {
    case Mode::Lerp:
        s.start += s.change * static_cast<float>(cycles);
        break;
    case Mode::Slerp: {
        Quaternion from = ToQuaternion(s.start), to = ToQuaternion(s.change);
        const Quaternion step = to * glm::inverse(from);
        for (int i = 0; i < cycles; ++i) {
            from = to;
            to = glm::normalize(step * to);
        }
        s.start = FromQuaternion(from);
        s.change = FromQuaternion(to);
        break;
    }
    case Mode::Punch:
        break;
    case Mode::Path:
        s.cold->path.offset +=
            (s.cold->path.points.back() - s.cold->path.points.front()) * static_cast<float>(cycles);
        break;
    }
}

void TweenEngine::EndCycles(Slot& s) {
    if (s.finishAt <= 0.0f) {
        // A zero-length tween plays all its loops at once; endless ones end after the first.
        LandOnEnd(s);
        return;
    }
    const auto done = std::max<int64_t>(
        1, static_cast<int64_t>(std::floor(s.position * s.inverseDuration + RelativeSlack)));
    if (s.cold->loops >= 0 && s.cycle + done >= s.cold->loops) {
        LandOnEnd(s);
        return;
    }
    const int cycles = static_cast<int>(done);
    Shift(s, cycles);
    s.cycle += cycles;
    s.position = std::max(0.0f, s.position - static_cast<float>(cycles) * s.cold->duration);
    Apply(s, s.position * s.inverseDuration);
    if (s.flags & Flag::Notify) Call(s, s.cold->onUpdate, 1);
}

void TweenEngine::LandOnEnd(Slot& s) {
    const int last = s.cold->loops < 0 ? s.cycle : std::max(s.cold->loops, 1) - 1;
    Shift(s, last - s.cycle);
    s.cycle = last;
    s.position = s.cold->duration;
    Apply(s, 1.0f);
    // Completing from inside OnUpdate must not run OnUpdate again (nor endlessly).
    if ((s.flags & Flag::Notify) && !(s.cold->calling & 1)) Call(s, s.cold->onUpdate, 1);
    // A callback may have killed it already.
    if (s.phase == Phase::Running) Finish(s);
}

void TweenEngine::Finish(Slot& s) {
    s.phase = Phase::Dead;
    ++s.cold->generation;
    ++_dead;
    if (s.cold->onComplete) Call(s, s.cold->onComplete, 2);
    if (s.cold->onKill) Call(s, s.cold->onKill, 4);
}

void TweenEngine::Drop(Slot& s) {
    s.phase = Phase::Dead;
    ++s.cold->generation;
    ++_dead;
}

void TweenEngine::Kill(Slot& s, bool complete) {
    if (!complete) {
        Drop(s);
        if (s.cold->onKill) Call(s, s.cold->onKill, 4);
        return;
    }
    if ((s.flags & Flag::Watched) && !GuardsAlive(s)) {
        Drop(s);
        return;
    }
    if (s.phase == Phase::Pending) Begin(s);
    LandOnEnd(s);
}

void TweenEngine::KillAll() {
    for (auto* list : {&_active, &_incoming})
        for (Slot* s : *list)
            if (s->phase != Phase::Dead) Drop(*s);
}

void TweenEngine::Compact() {
    auto out = _active.begin();
    for (Slot* s : _active) {
        if (s->phase != Phase::Dead) {
            *out++ = s;
            continue;
        }
        // Callbacks and captures die here, never while one of them may be running.
        s->phase = Phase::Free;
        s->setter.Reset();
        s->cold->getter.Reset();
        s->cold->write = nullptr;
        s->lerp = nullptr;
        s->cold->read = nullptr;
        s->cold->guard.Reset();
        s->cold->link.Reset();
        s->cold->onUpdate.Reset();
        s->cold->onComplete.Reset();
        s->cold->onKill.Reset();
        s->cold->path.points.clear();
        s->cold->path.distances.clear();
        _free.push_back(s->cold->index);
    }
    _active.erase(out, _active.end());
    _dead = 0;
}

} // namespace Platform
