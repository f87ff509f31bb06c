/*
 * Drives one backend voice on behalf of a scene object. The module and the voice are fetched on
 * the first playback and then kept, so stopping or disabling leaves the voice ready for the next
 * start; ResetTo, OnDestroy and the destructor give it back. When the engine has no audio module,
 * a flag remembers that playback was requested, and isPlaying answers from it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioModule.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
void AudioSource::DescribeContent(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("priority", &AudioSource::priority);
    t.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
}

AudioSource::AudioSource(const AudioSource& other) : Component(other) {
    // The module pointer and voice are left at their defaults: a voice belongs to one source, and
    // sharing it would release it twice.
    CopySettings(other);
}

void AudioSource::CopySettings(const AudioSource& other) {
    // A new setting must be added here as well as in DescribeContent, or copies and ResetTo will
    // miss it.
    clip = other.clip;
    volume = other.volume;
    pitch = other.pitch;
    loop = other.loop;
    mute = other.mute;
    playOnAwake = other.playOnAwake;
    spatialBlend = other.spatialBlend;
    priority = other.priority;
    outputAudioMixerGroup = other.outputAudioMixerGroup;
}

void AudioSource::ResetTo(const AudioSource& original) {
    Stop();
    ReleaseVoice();
    // Makes the next playback look up the current engine's module afresh. The voice must already
    // be released, since that needs the old pointer.
    _module = nullptr;
    CopySettings(original);
}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        EngineLog::Warning("AudioSource on '" + sceneObject().name() +
                           "': can not play a disabled audio source");
        return;
    }
    if (!clip) {
        EngineLog::Warning("AudioSource on '" + sceneObject().name() + "': Play without a clip");
        return;
    }
    StartPlayback();
}

// The caller must have checked that the clip exists, because it is dereferenced below.
void AudioSource::StartPlayback() {
    if (!_module) {
        _module = AudioModule::Current();
        if (!_module) {
            _playingWithoutOutput = true;
            return;
        }
    }
    if (!_voice) _voice = _module->Acquire(*this);
    // Passing the settings along lets the first moment sound right without waiting for the
    // module's next EndFrame.
    _module->backend().Play(_voice, *clip, _module->ParamsOf(*this));
}

void AudioSource::Stop() {
    _playingWithoutOutput = false;
    if (_module && _voice) _module->backend().Stop(_voice);
}

bool AudioSource::isPlaying() const {
    if (_module && _voice) return _module->backend().State(_voice).playing;
    return _playingWithoutOutput;
}

float AudioSource::time() const {
    return _module && _voice ? _module->backend().State(_voice).time : 0.0f;
}

void AudioSource::OnEnable() {
    // Tests the clip itself, so an enabled source without one stays quiet and logs no warning.
    if (playOnAwake && clip) StartPlayback();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

void AudioSource::ReleaseVoice() {
    if (_module && _voice) _module->Release(_voice);
    // Zero means no voice, which makes a second call harmless, as when the destructor follows
    // OnDestroy.
    _voice = 0;
    _playingWithoutOutput = false;
}

} // namespace Platform
