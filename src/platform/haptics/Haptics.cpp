/*
 * Converts haptic data between its forms and forwards the static calls to the current engine's
 * haptics module. Content fields are bound by name to the waveform assets, FromAssets joins those
 * into one pattern, and ToJson turns a finished record into an event-log entry. The static
 * functions hold no state. Except for RemoveListener they go through HapticsModule::Get, which
 * needs a current engine and adds the module if it is absent.
 */
#include "platform/haptics/Haptics.h"

#include "platform/content/FieldCodecs.h"
#include "platform/content/TextAsset.h"
#include "platform/haptics/HapticsModule.h"

namespace Platform {

void WaveFormAsset::DescribeContent(TypeBuilder<WaveFormAsset>& t) {
    t.Field("Pattern", &WaveFormAsset::pattern);
    t.Field("Amplitudes", &WaveFormAsset::amplitudes);
}

void RumbleWaveFormAsset::DescribeContent(TypeBuilder<RumbleWaveFormAsset>& t) {
    t.Field("LowFrequencyAmplitudes", &RumbleWaveFormAsset::lowFrequencyAmplitudes);
    t.Field("HighFrequencyAmplitudes", &RumbleWaveFormAsset::highFrequencyAmplitudes);
}

// Lengths are not compared here. The rumble timings come from the Android waveform, so a rumble
// asset given without one has amplitudes but no timings, and HapticsModule then plays no segments.
HapticPattern HapticPattern::FromAssets(const TextAsset* ios, const WaveFormAsset* android,
                                        const RumbleWaveFormAsset* rumble) {
    HapticPattern p;
    if (ios) p.iosPattern = ios->text();
    if (android) {
        p.androidPattern = android->pattern;
        p.androidAmplitudes = android->amplitudes;
        p.rumblePattern = android->pattern;
    }
    if (rumble) {
        p.rumbleLowFrequency = rumble->lowFrequencyAmplitudes;
        p.rumbleHighFrequency = rumble->highFrequencyAmplitudes;
    }
    return p;
}

namespace {
std::string ImpactName(HapticImpact type) {
    // The null pointer carries only the type, which picks the enum's name table.
    for (const auto& [name, value] : BowmanEnumNames(static_cast<HapticImpact*>(nullptr)))
        if (value == type) return std::string(name);
    return "Unknown";
}
} // namespace

Json HapticRecord::ToJson() const {
    Json j;
    j["event"] = "haptic";
    switch (kind) {
    case Kind::Impulse:
        j["kind"] = "impulse";
        j["type"] = ImpactName(impulse.type);
        j["intensity"] = impulse.intensity;
        j["sharpness"] = impulse.sharpness;
        j["androidMilliseconds"] = impulse.androidMilliseconds;
        break;
    case Kind::Pattern:
        j["kind"] = "pattern";
        // A pattern record without its pattern still gets the shared fields after the switch.
        if (!pattern) break;
        // Only the length of the iOS text is written, which keeps its whole JSON out of the event
        // line.
        j["iosPatternLength"] = pattern->iosPattern.size();
        j["androidPattern"] = pattern->androidPattern;
        j["androidAmplitudes"] = pattern->androidAmplitudes;
        j["androidRepeat"] = pattern->androidRepeat;
        j["rumblePattern"] = pattern->rumblePattern;
        j["rumbleLowFrequency"] = pattern->rumbleLowFrequency;
        j["rumbleHighFrequency"] = pattern->rumbleHighFrequency;
        j["rumbleRepeat"] = pattern->rumbleRepeat;
        j["fallback"] = ImpactName(pattern->fallback);
        j["controller"] = pattern->controller;
        break;
    case Kind::Stop:
        j["kind"] = "stop";
        break;
    }
    j["controllers"] = controllersRumbled;
    j["frame"] = frame;
    j["time"] = time;
    j["unscaledTime"] = unscaledTime;
    return j;
}

void Haptics::Impulse(const HapticImpulse& impulse) {
    HapticsModule::Get().PlayImpulse(impulse);
}
void Haptics::Pattern(const HapticPattern& pattern) {
    HapticsModule::Get().PlayPattern(pattern);
}
void Haptics::Stop() {
    HapticsModule::Get().StopAll();
}
const std::vector<HapticRecord>& Haptics::records() {
    return HapticsModule::Get().records();
}
void Haptics::ClearRecords() {
    HapticsModule::Get().ClearRecords();
}
int Haptics::AddListener(std::function<void(const HapticRecord&)> listener) {
    return HapticsModule::Get().AddListener(std::move(listener));
}
void Haptics::RemoveListener(int id) {
    // Uses Find rather than Get, so that a listener's owner can unsubscribe when no engine is
    // current, and without adding a module just for that.
    if (HapticsModule* m = HapticsModule::Find()) m->RemoveListener(id);
}

} // namespace Platform
