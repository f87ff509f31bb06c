#pragma once
// The engine's haptics facility: records every call, turns impulses and patterns into rumble
// and plays patterns segment by segment on real time at the end of each frame.
#include "platform/engine/EngineModule.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/HapticsBackend.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class HapticsModule : public EngineModule {
public:
    // Null means the controller backend.
    explicit HapticsModule(std::unique_ptr<HapticsBackend> backend = nullptr);
    ~HapticsModule() override;
    HapticsModule(const HapticsModule&) = delete;
    HapticsModule& operator=(const HapticsModule&) = delete;

    // The module of the current engine, added to it on first use.
    static HapticsModule& Get();
    static HapticsModule* Find();

    HapticsBackend& backend() { return *_backend; }
    void SetBackend(std::unique_ptr<HapticsBackend> backend);

    // The player's settings: switched off, nothing is played or recorded; the strength (0..1)
    // scales every impulse's intensity and every pattern's amplitudes, in the records too.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    float strength() const { return _strength; }
    void SetStrength(float strength);

    void PlayImpulse(const HapticImpulse& impulse);
    void PlayPattern(const HapticPattern& pattern);
    void StopAll();
    // A pattern's rumble is still running.
    bool playing() const { return _playing; }

    // Kept records; the oldest go once there are more than this many.
    static constexpr size_t RecordLimit = 4096;
    const std::vector<HapticRecord>& records() const { return _records; }
    void ClearRecords() { _records.clear(); }
    int AddListener(std::function<void(const HapticRecord&)> listener);
    void RemoveListener(int id);

    // The motor levels of an impulse, 0..1 each, and how long it lasts in milliseconds.
    struct Rumble {
        float low = 0.0f;
        float high = 0.0f;
        int milliseconds = 0;
    };
    static Rumble RumbleOf(const HapticImpulse& impulse);

    void EndFrame(Engine& engine) override;

private:
    HapticRecord& Record(HapticRecord::Kind kind);
    // The pattern at the current strength, shared with the records of its recent plays.
    std::shared_ptr<const HapticPattern> Scaled(const HapticPattern& requested);
    void Publish(const HapticRecord& record);
    int RumbleAll(int controller, float low, float high, int milliseconds);
    void StartSegment();
    // Moves the playing pattern on by `seconds` of real time.
    void Advance(double seconds);

    std::unique_ptr<HapticsBackend> _backend;
    bool _enabled = true;
    float _strength = 1.0f;
    std::vector<HapticRecord> _records;
    static constexpr size_t RecentPatternLimit = 8;
    std::vector<std::shared_ptr<const HapticPattern>> _recentPatterns; // most recent first
    HapticPattern _scaled;
    std::vector<std::pair<int, std::function<void(const HapticRecord&)>>> _listeners;
    int _nextListener = 1;

    // The playing pattern's rumble, validated.
    struct Segment {
        double seconds;
        float low;
        float high;
    };
    std::vector<Segment> _segments;
    int _repeat = -1;
    int _controller = -1;
    size_t _segment = 0;
    double _segmentLeft = 0.0;
    bool _playing = false;
    int _lastRumbled = 0;
};

} // namespace Platform
