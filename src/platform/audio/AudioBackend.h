#pragma once
// Where audio sources sound: an output device, or nothing at all. Voices are the output's
// side of a source; the audio module drives them once per frame.
#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class AudioClip;

struct VoiceParams {
    // Linear, after the source's mixer group and mute.
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // The source in the listener's space (left-handed: x right, y up, z forward), metres.
    Vector3 position{0.0f};
    // 0 = plain stereo, 1 = fully positioned.
    float spatialBlend = 0.0f;
};

struct VoiceState {
    bool playing = false;
    // Seconds into the clip.
    float time = 0.0f;
};

class AudioBackend {
public:
    using Voice = uint32_t;

    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // True when what plays is heard or written somewhere.
    virtual bool audible() const = 0;

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    // Starts `clip` from its beginning, restarting it if it plays already.
    virtual void Play(Voice voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Apply(Voice voice, const VoiceParams& params) = 0;
    virtual VoiceState State(Voice voice) const = 0;
    // Once per frame, `seconds` of real time after the last call.
    virtual void Advance(float seconds) = 0;
    // Holds every voice where it is (the game's pause menu) and lets them go on. Outputs that
    // sound only as Advance moves them on need nothing.
    virtual void SetPaused(bool paused) { (void)paused; }
    // Writes out what an output that records holds so far; false, with `error` saying why,
    // when it could not be written.
    virtual bool Flush(std::string& error) {
        (void)error;
        return true;
    }
};

// Keeps every voice's playing state and position on the engine's clock and plays nothing.
std::unique_ptr<AudioBackend> CreateNullAudioBackend();

// The system's default output device through OpenAL; null when none can be opened.
std::unique_ptr<AudioBackend> OpenDefaultAudioDevice();

// Writes everything played to a WAV file (16-bit stereo, 44100 Hz): each Advance mixes exactly
// its seconds, so the file holds the time the engine ran, at any speed. The file is complete
// after Flush and when the output closes. Null, with `error` saying why, when it cannot be made.
std::unique_ptr<AudioBackend> OpenWaveFileOutput(const std::string& path, std::string& error);

// The OpenAL implementation's own version ("1.19.1"), asked of a device that plays nothing;
// "unknown" when it cannot say.
std::string AudioLibraryVersion();

} // namespace Platform
