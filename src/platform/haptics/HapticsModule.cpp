/*
 * Turns haptic calls into motor commands and a bounded history. Each accepted call fills a new
 * record, drives the backend through RumbleAll and then hands the record to the listeners. An
 * impulse is a single timed command, while a pattern is copied into clamped segments that EndFrame
 * steps through on unscaled time, so slow motion does not stretch it. _segment and _segmentLeft
 * hold the place in the pattern and count only while _playing is set.
 */
#include "platform/haptics/HapticsModule.h"

#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform {
namespace {
// A segment's rumble is asked for a little longer than the segment, so that the next frame's
// call takes over without a gap; the end of a pattern stills the motors explicitly.
constexpr int SegmentOverlapMs = 100;

struct ImpactTraits {
    float amplitude;
    int milliseconds;
};
ImpactTraits TraitsOf(HapticImpact type) {
    switch (type) {
    case HapticImpact::Light:
        return {0.35f, 20};
    case HapticImpact::Medium:
        return {0.65f, 40};
    case HapticImpact::Heavy:
        return {1.0f, 60};
    }
    return {0.65f, 40};
}
} // namespace

HapticsModule::HapticsModule(std::unique_ptr<HapticsBackend> backend)
    : _backend(backend ? std::move(backend) : CreateControllerHapticsBackend()) {}

// A pattern's last command may outlast the module, so it is stilled here; a single impulse is left
// to end by its own duration.
HapticsModule::~HapticsModule() {
    if (_playing) RumbleAll(-1, 0.0f, 0.0f, 0);
}

HapticsModule& HapticsModule::Get() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.GetModule<HapticsModule>()) return *m;
    return engine.AddModule<HapticsModule>();
}

HapticsModule* HapticsModule::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<HapticsModule>() : nullptr;
}

// Null selects the silent backend here, while in the constructor it selects the controller one. A
// running pattern ends instead of moving to the new backend.
void HapticsModule::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    _playing = false;
    _backend = backend ? std::move(backend) : CreateNullHapticsBackend();
}

HapticsModule::Rumble HapticsModule::RumbleOf(const HapticImpulse& impulse) {
    const ImpactTraits traits = TraitsOf(impulse.type);
    const float amplitude = traits.amplitude * Mathf::Clamp01(impulse.intensity);
    // Sharp pulses lean on the small fast motor, dull ones on the heavy slow one.
    const float s = Mathf::Clamp01(impulse.sharpness);
    Rumble r;
    // A Medium impulse at full intensity gives low 0.325 and high 0.65 at sharpness 1; at
    // sharpness 0 the two values swap.
    r.low = amplitude * (1.0f - 0.5f * s);
    r.high = amplitude * (0.5f + 0.5f * s);
    r.milliseconds = impulse.androidMilliseconds > 0 ? impulse.androidMilliseconds : traits.milliseconds;
    return r;
}

// Keeps a short list of recent results with the latest at the front. Patterns are compared after
// scaling, so a changed strength normally makes a new entry. When the list is full the back entry
// is dropped, but records that share it keep it alive.
std::shared_ptr<const HapticPattern> HapticsModule::Scaled(const HapticPattern& requested) {
    // Assigned into a kept pattern, so that a repeat of a recent one costs no allocation.
    _scaled = requested;
    for (int& a : _scaled.androidAmplitudes)
        a = static_cast<int>(std::lround(static_cast<float>(a) * _strength));
    for (float& a : _scaled.rumbleLowFrequency)
        a *= _strength;
    for (float& a : _scaled.rumbleHighFrequency)
        a *= _strength;
    for (size_t i = 0; i < _recentPatterns.size(); ++i)
        if (*_recentPatterns[i] == _scaled) {
            std::rotate(_recentPatterns.begin(), _recentPatterns.begin() + static_cast<std::ptrdiff_t>(i),
                        _recentPatterns.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return _recentPatterns.front();
        }
    if (_recentPatterns.capacity() < RecentPatternLimit) _recentPatterns.reserve(RecentPatternLimit);
    if (_recentPatterns.size() == RecentPatternLimit) _recentPatterns.pop_back();
    _recentPatterns.insert(_recentPatterns.begin(), std::make_shared<const HapticPattern>(_scaled));
    return _recentPatterns.front();
}

// Appends a record stamped with the current time. The caller fills in the rest through the
// returned reference, which must not be used after another Record or ClearRecords call.
HapticRecord& HapticsModule::Record(HapticRecord::Kind kind) {
    // The record's storage is taken whole at once: it never grows while the game plays.
    if (_records.capacity() < RecordLimit) _records.reserve(RecordLimit);
    // At 4096 records the oldest 2048 go in one move, so the remaining ones are not shifted on
    // every call.
    if (_records.size() >= RecordLimit)
        _records.erase(_records.begin(), _records.begin() + static_cast<std::ptrdiff_t>(RecordLimit / 2));
    HapticRecord& r = _records.emplace_back();
    r.kind = kind;
    const TimeState& t = Time::State();
    r.frame = t.frameCount;
    r.time = t.time;
    r.unscaledTime = t.unscaledTime;
    return r;
}

void HapticsModule::Publish(const HapticRecord& record) {
    // By index and on a copy: a listener may add or remove listeners, or play haptics.
    const HapticRecord copy = record;
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i].second) _listeners[i].second(copy);
    std::erase_if(_listeners, [](const auto& l) { return !l.second; });
}

int HapticsModule::AddListener(std::function<void(const HapticRecord&)> listener) {
    _listeners.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

// Only empties the slot, so the other entries do not move under a running Publish loop; Publish
// erases it afterwards. An unknown id does nothing.
void HapticsModule::RemoveListener(int id) {
    for (auto& l : _listeners)
        if (l.first == id) l.second = nullptr;
}

// Returns how many controllers were addressed, with or without motors; a negative index means all
// of them. The count is asked for first because it lets the backend refresh its list. _lastRumbled
// keeps the result for PlayPattern, which gets here through StartSegment.
int HapticsModule::RumbleAll(int controller, float low, float high, int milliseconds) {
    const int count = _backend->controllerCount();
    if (controller >= 0) {
        if (controller >= count) return _lastRumbled = 0;
        _backend->Rumble(controller, low, high, milliseconds);
        return _lastRumbled = 1;
    }
    for (int i = 0; i < count; ++i)
        _backend->Rumble(i, low, high, milliseconds);
    return _lastRumbled = count;
}

void HapticsModule::SetEnabled(bool enabled) {
    if (!enabled && _playing) {
        _playing = false;
        RumbleAll(-1, 0.0f, 0.0f, 0);
    }
    _enabled = enabled;
}

void HapticsModule::SetStrength(float strength) {
    _strength = Mathf::Clamp01(strength);
}

void HapticsModule::PlayImpulse(const HapticImpulse& impulse) {
    if (!_enabled) return;
    HapticRecord& r = Record(HapticRecord::Kind::Impulse);
    r.impulse = impulse;
    // The record keeps the scaled value unclamped and RumbleOf clamps it later, so intensity 1.5
    // at strength 0.5 plays at 0.75, not 0.5.
    r.impulse.intensity *= _strength;
    // Like a phone's motor, a new pulse replaces a running pattern.
    _playing = false;
    const Rumble rumble = RumbleOf(r.impulse);
    r.controllersRumbled = RumbleAll(-1, rumble.low, rumble.high, rumble.milliseconds);
    Publish(r);
}

void HapticsModule::PlayPattern(const HapticPattern& requested) {
    if (!_enabled) return;
    HapticRecord& r = Record(HapticRecord::Kind::Pattern);
    r.pattern = Scaled(requested);
    const HapticPattern& pattern = *r.pattern;

    size_t n = pattern.rumblePattern.size();
    if (pattern.rumbleLowFrequency.size() != n || pattern.rumbleHighFrequency.size() != n) {
        n = std::min({n, pattern.rumbleLowFrequency.size(), pattern.rumbleHighFrequency.size()});
        EngineLog::Warning("Haptics: the rumble pattern has " + std::to_string(pattern.rumblePattern.size()) +
                           " timings, " + std::to_string(pattern.rumbleLowFrequency.size()) + " low and " +
                           std::to_string(pattern.rumbleHighFrequency.size()) +
                           " high-frequency amplitudes; playing the first " + std::to_string(n));
    }
    _segments.clear();
    double loopSeconds = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double seconds = static_cast<double>(std::max<int64_t>(0, pattern.rumblePattern[i])) / 1000.0;
        _segments.push_back({seconds, Mathf::Clamp01(pattern.rumbleLowFrequency[i]),
                             Mathf::Clamp01(pattern.rumbleHighFrequency[i])});
        // Only segments from the repeat index on belong to the loop: timings of 100, 50 and 50 ms
        // repeating from index 1 give 0.1 s.
        if (static_cast<int>(i) >= pattern.rumbleRepeat) loopSeconds += seconds;
    }
    _repeat = pattern.rumbleRepeat;
    if (_repeat >= static_cast<int>(n)) {
        EngineLog::Warning("Haptics: rumble repeat index " + std::to_string(_repeat) +
                           " is past the pattern's " + std::to_string(n) + " segments; playing it once");
        _repeat = -1;
    }
    // A loop of no length would never end a frame.
    if (_repeat >= 0 && loopSeconds <= 0.0) _repeat = -1;
    _controller = pattern.controller;

    _playing = !_segments.empty();
    if (_playing) {
        _segment = 0;
        _segmentLeft = _segments[0].seconds;
        // Advance skips a first segment of no length and starts the next one that has any, or ends
        // the pattern if none does.
        if (_segmentLeft <= 0.0)
            Advance(0.0);
        else
            StartSegment();
    }
    r.controllersRumbled = _playing ? _lastRumbled : 0;
    Publish(r);
}

// Unlike the play calls, this also works and is recorded while haptics are disabled.
void HapticsModule::StopAll() {
    HapticRecord& r = Record(HapticRecord::Kind::Stop);
    _playing = false;
    r.controllersRumbled = RumbleAll(-1, 0.0f, 0.0f, 0);
    Publish(r);
}

void HapticsModule::StartSegment() {
    const Segment& s = _segments[_segment];
    RumbleAll(_controller, s.low, s.high, static_cast<int>(std::ceil(s.seconds * 1000.0)) + SegmentOverlapMs);
}

// The overshoot of a finished segment is carried into the next, so long frames do not make the
// pattern drift: with 10 ms left, a 30 ms frame and a 50 ms segment to follow, 30 ms remain.
// Segments passed over within one call get no motor command.
void HapticsModule::Advance(double seconds) {
    if (!_playing) return;
    _segmentLeft -= seconds;
    bool moved = false;
    while (_segmentLeft <= 0.0) {
        if (++_segment >= _segments.size()) {
            if (_repeat < 0) {
                _playing = false;
                RumbleAll(_controller, 0.0f, 0.0f, 0);
                return;
            }
            // PlayPattern has dropped any repeat whose segments add up to no time, so each round
            // adds to _segmentLeft and the loop ends.
            _segment = static_cast<size_t>(_repeat);
        }
        _segmentLeft += _segments[_segment].seconds;
        moved = true;
    }
    if (moved) StartSegment();
}

void HapticsModule::EndFrame(Engine& engine) {
    Advance(engine.time().unscaledDeltaTime);
}

} // namespace Platform
