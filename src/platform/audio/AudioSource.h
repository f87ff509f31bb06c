#pragma once
// Plays an audio clip from a scene object, through the engine's audio module.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class AudioModule;

class AudioSource : public Component {
    BOWMAN_CONTENT(AudioSource);

public:
    AudioSource() = default;
    // Copies the settings; the copy is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    Ref<AudioClip> clip;
    // Linear gain, 0..1.
    float volume = 1.0f;
    // Playback speed: 2 plays an octave higher and twice as fast.
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    // Starts playing whenever the source is enabled.
    bool playOnAwake = false;
    // 0 = plain stereo, 1 = positioned at the object relative to the listener.
    float spatialBlend = 0.0f;
    // 0 is the most important, 256 the least.
    int priority = 128;
    // Empty: straight to the output.
    Ref<AudioMixerGroup> outputAudioMixerGroup;

    // Starts the clip from its beginning, restarting it if it plays already.
    // Silent, with no voice, and the original's settings: what a fresh copy of it would be.
    // For a source kept to be used again.
    void ResetTo(const AudioSource& original);

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioModule;
    void CopySettings(const AudioSource& other);
    void StartPlayback();
    void ReleaseVoice();

    AudioModule* _module = nullptr;
    AudioBackend::Voice _voice = 0;
    // Without an audio module in the engine nothing sounds; only the request is kept.
    bool _playingWithoutOutput = false;
};

} // namespace Platform
