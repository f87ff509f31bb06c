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
} // namespace

struct TweenEngine::Chunk {
    Slot slots[ChunkSize];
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

Slot& TweenEngine::Create(Mode mode, float duration) {
    if (_free.empty()) {
        const auto base = static_cast<uint32_t>(_chunks.size() * ChunkSize);
        _chunks.push_back(std::make_unique<Chunk>());
        _free.reserve(_chunks.size() * ChunkSize);
        for (uint32_t i = ChunkSize; i-- > 0;) {
            SlotAt(base + i).index = base + i;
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
    s.delay = 0.0f;
    s.position = 0.0f;
    s.duration = duration;
    s.inverseDuration = 0.0f;
    s.timeScale = 1.0f;
    s.loops = 1;
    s.cycle = 0;
    s.start = s.change = s.end = Vector4(0.0f);
    s.vibrato = 10;
    s.elasticity = 1.0f;
    s.path.transform = nullptr;
    s.path.offset = Vector3(0.0f);
    s.path.lookAhead = 0.0f;
    s.path.lockRotation = Axis::None;
    _active.push_back(&s);
    return s;
}

bool TweenEngine::GuardsAlive(const Slot& s) const {
    // An empty Ref reads the same whether it was never set or its target died, so the flags
    // say which ones were set.
    return (!(s.flags & Flag::Guarded) || s.guard) && (!(s.flags & Flag::Linked) || s.link);
}

void TweenEngine::Update(const TimeState& time) {
    _updating = true;
    const float scaled = time.deltaTime;
    const float unscaled = time.unscaledDeltaTime;
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = *_active[i];
        if (s.phase == Phase::Dead || (s.flags & Flag::Paused)) continue;
        if ((s.flags & Flag::Watched) && !GuardsAlive(s)) {
            Drop(s);
            continue;
        }
        float dt = ((s.flags & Flag::Unscaled) ? unscaled : scaled) * s.timeScale;
        if (s.phase == Phase::Pending) {
            s.delay -= dt;
            if (s.delay > AbsoluteSlack * 10.0f) continue;
            // The part of the frame after the delay counts towards the tween.
            dt = std::max(0.0f, -s.delay);
            s.delay = 0.0f;
            Begin(s);
        }
        Advance(s, dt);
    }
    _updating = false;
    if (_dead > 0) Compact();
}

void TweenEngine::Begin(Slot& s) {
    s.phase = Phase::Running;
    s.position = 0.0f;
    s.cycle = 0;
    const bool relative = (s.flags & Flag::Relative) != 0;
    float distance = 0.0f;
    switch (s.mode) {
    case Mode::Lerp: {
        s.start = s.read(s.getter.Get());
        Vector4 end = relative ? s.start + s.end : s.end;
        s.change = end - s.start;
        distance = glm::length(s.change);
        break;
    }
    case Mode::Slerp: {
        Quaternion from = glm::normalize(ToQuaternion(s.read(s.getter.Get())));
        Quaternion to = ToQuaternion(s.end);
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
        s.start = s.read(s.getter.Get());
        s.change = s.end;
        // A punch returns to where it began: there is no distance to set a speed by.
        s.flags &= static_cast<uint8_t>(~Flag::SpeedBased);
        break;
    case Mode::Path: {
        PathData& p = s.path;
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
        const float speed = s.duration;
        // A speed of zero never gets there.
        s.duration = speed > 0.0f ? distance / speed : std::numeric_limits<float>::infinity();
    }
    s.duration = std::max(s.duration, 0.0f);
    s.inverseDuration = s.duration > 0.0f && std::isfinite(s.duration) ? 1.0f / s.duration : 0.0f;
    s.finishAt = s.duration * (1.0f - RelativeSlack) - AbsoluteSlack;
}

void TweenEngine::Advance(Slot& s, float dt) {
    s.position += dt;
    if (s.position < s.finishAt) [[likely]] {
        Apply(s, s.position * s.inverseDuration);
        if (s.onUpdate) s.onUpdate();
        return;
    }
    EndCycles(s);
}

void TweenEngine::Apply(Slot& s, float t) {
    const bool backwards = s.loopType == LoopType::Yoyo && (s.cycle & 1);
    const float eased = Evaluate(s.ease, backwards ? 1.0f - t : t);
    if (s.mode == Mode::Lerp) [[likely]] {
        s.write(s.setter.Get(), s.start + s.change * eased);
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
        s.write(s.setter.Get(), FromQuaternion(q));
        break;
    }
    case Mode::Punch:
        s.write(s.setter.Get(), s.start + s.change * PunchOffset(eased, s.vibrato, s.elasticity));
        break;
    case Mode::Path: {
        PathData& p = s.path;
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
        s.path.offset += (s.path.points.back() - s.path.points.front()) * static_cast<float>(cycles);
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
    if (s.loops >= 0 && s.cycle + done >= s.loops) {
        LandOnEnd(s);
        return;
    }
    const int cycles = static_cast<int>(done);
    Shift(s, cycles);
    s.cycle += cycles;
    s.position = std::max(0.0f, s.position - static_cast<float>(cycles) * s.duration);
    Apply(s, s.position * s.inverseDuration);
    if (s.onUpdate) s.onUpdate();
}

void TweenEngine::LandOnEnd(Slot& s) {
    const int last = s.loops < 0 ? s.cycle : std::max(s.loops, 1) - 1;
    Shift(s, last - s.cycle);
    s.cycle = last;
    s.position = s.duration;
    Apply(s, 1.0f);
    if (s.onUpdate) s.onUpdate();
    // A callback may have killed it already.
    if (s.phase == Phase::Running) Finish(s);
}

void TweenEngine::Finish(Slot& s) {
    s.phase = Phase::Dead;
    ++s.generation;
    ++_dead;
    if (s.onComplete) s.onComplete();
    if (s.onKill) s.onKill();
}

void TweenEngine::Drop(Slot& s) {
    s.phase = Phase::Dead;
    ++s.generation;
    ++_dead;
}

void TweenEngine::Kill(Slot& s, bool complete) {
    if (!complete) {
        Drop(s);
        if (s.onKill) s.onKill();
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
    for (Slot* s : _active)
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
        s->getter.Reset();
        s->write = nullptr;
        s->read = nullptr;
        s->guard.Reset();
        s->link.Reset();
        s->onUpdate.Reset();
        s->onComplete.Reset();
        s->onKill.Reset();
        s->path.points.clear();
        s->path.distances.clear();
        _free.push_back(s->index);
    }
    _active.erase(out, _active.end());
    _dead = 0;
}

} // namespace Platform
