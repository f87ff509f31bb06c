#pragma once
// Haptic feedback: short impulses and longer patterns. A phone build plays them on the device's
// motor; the desktop rumbles every connected game controller. Every call is also recorded, so
// tests can read what was played and the event log lists each pulse.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Platform {

class TextAsset;

enum class HapticImpact { Light, Medium, Heavy };
BOWMAN_ENUM(HapticImpact, {{"Light", HapticImpact::Light},
                           {"Medium", HapticImpact::Medium},
                           {"Heavy", HapticImpact::Heavy}});

struct HapticImpulse {
    HapticImpact type = HapticImpact::Medium;
    // Nominally 0..1; stronger values are kept in the record and clamped for the motors.
    float intensity = 1.0f;
    float sharpness = 1.0f;
    // Motor time on Android, in milliseconds; 0 takes the type's own length.
    int androidMilliseconds = 0;
};

// Timings and amplitudes of a waveform: segment i lasts pattern[i] ms at amplitudes[i]
// (0..255, 0 = off), as Android plays it.
class WaveFormAsset : public Asset {
    BOWMAN_CONTENT(WaveFormAsset);

public:
    using Asset::Asset;
    std::vector<int64_t> pattern;
    std::vector<int> amplitudes;
};

// Game-controller rumble amplitudes (0..1) for the two motors, one per segment of the waveform
// it is played with.
class RumbleWaveFormAsset : public Asset {
    BOWMAN_CONTENT(RumbleWaveFormAsset);

public:
    using Asset::Asset;
    std::vector<float> lowFrequencyAmplitudes;
    std::vector<float> highFrequencyAmplitudes;
};

struct HapticPattern {
    // The iOS pattern text (the device's own JSON pattern format).
    std::string iosPattern;
    std::vector<int64_t> androidPattern;
    std::vector<int> androidAmplitudes;
    // Index of the segment to loop from; -1 plays once.
    int androidRepeat = -1;
    std::vector<int64_t> rumblePattern;
    std::vector<float> rumbleLowFrequency;
    std::vector<float> rumbleHighFrequency;
    int rumbleRepeat = -1;
    // What devices without pattern support play instead.
    HapticImpact fallback = HapticImpact::Light;
    // Index among the connected controllers; -1 = all of them.
    int controller = -1;

    // The usual set-up from content: the iOS text, the Android waveform, and the rumble
    // amplitudes played on the Android timings. Any asset may be null; nothing repeats.
    static HapticPattern FromAssets(const TextAsset* ios, const WaveFormAsset* android,
                                    const RumbleWaveFormAsset* rumble);

    bool operator==(const HapticPattern&) const = default;
};

struct HapticRecord {
    enum class Kind { Impulse, Pattern, Stop };
    Kind kind = Kind::Impulse;
    int64_t frame = 0;
    // Seconds of scaled and of real time at the call.
    double time = 0.0;
    double unscaledTime = 0.0;
    HapticImpulse impulse; // Kind::Impulse
    // Kind::Pattern: as played, scaled by the strength; records of the same pattern share it.
    std::shared_ptr<const HapticPattern> pattern;
    int controllersRumbled = 0;

    // One line of the event log: {"event": "haptic", "kind": ..., parameters, frame, times}.
    nlohmann::json ToJson() const;
};

class Haptics {
public:
    static void Impulse(const HapticImpulse& impulse);
    static void Impulse(HapticImpact type, float intensity = 1.0f, float sharpness = 1.0f,
                        int androidMilliseconds = 0) {
        Impulse(HapticImpulse{type, intensity, sharpness, androidMilliseconds});
    }
    // Replaces whatever pattern is playing.
    static void Pattern(const HapticPattern& pattern);
    // Ends a playing pattern and stills the motors.
    static void Stop();

    // What the current engine played, oldest first (the most recent few thousand calls).
    static const std::vector<HapticRecord>& records();
    static void ClearRecords();
    // Called with every new record (the event log); returns an id for RemoveListener.
    static int AddListener(std::function<void(const HapticRecord&)> listener);
    static void RemoveListener(int id);
};

} // namespace Platform
