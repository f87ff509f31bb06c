/*
 * Connects audio sources and listeners to one output backend. A source gets its voice through
 * Acquire and gives it back through Release; in between, EndFrame turns the source's current
 * fields into VoiceParams each frame and applies them. The listener pose is settled first, because
 * spatial positions are handed over relative to it. Sources and listeners are held by Ref, so
 * entries whose object has gone are noticed and skipped or dropped.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Platform {

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : CreateNullAudioBackend()) {}

AudioModule::~AudioModule() {
    // Voices go first, while the backend that made them still exists.
    for (const Entry& e : _voices)
        _backend->DestroyVoice(e.voice);
}

std::unique_ptr<AudioBackend> AudioModule::OpenDefaultOrNull() {
    if (auto device = OpenDefaultAudioDevice()) return device;
    EngineLog::Info("Audio: no output device could be opened; the game runs without sound");
    return CreateNullAudioBackend();
}

AudioModule* AudioModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<AudioModule>() : nullptr;
}

void AudioModule::SetListenerPose(const Vector3& position, const Quaternion& rotation) {
    _listenerPosition = position;
    _listenerRotation = rotation;
}

AudioBackend::Voice AudioModule::Acquire(AudioSource& source) {
    const AudioBackend::Voice voice = _backend->CreateVoice();
    _voices.push_back({Ref<AudioSource>(source), voice});
    return voice;
}

void AudioModule::Release(AudioBackend::Voice voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Entry& e) { return e.voice == voice; });
    // An unknown voice is ignored, for example one that EndFrame has already dropped.
    if (it == _voices.end()) return;
    _backend->DestroyVoice(voice);
    _voices.erase(it);
}

VoiceParams AudioModule::ParamsOf(const AudioSource& source) const {
    VoiceParams p;
    // Mute acts by zeroing the gain, so a muted source keeps its place in the clip.
    float gain = source.mute ? 0.0f : Mathf::Clamp01(source.volume);
    if (AudioMixerGroup* group = source.outputAudioMixerGroup.Get()) gain *= group->EffectiveGain();
    p.gain = gain;
    p.pitch = std::max(source.pitch, 0.0f);
    p.loop = source.loop;
    p.spatialBlend = Mathf::Clamp01(source.spatialBlend);
    if (p.spatialBlend > 0.0f)
        p.position = glm::inverse(_listenerRotation) * (source.transform().position() - _listenerPosition);
    return p;
}

void AudioModule::AddListener(AudioListener& listener) {
    // Removing it first prevents a double entry and moves a listener that is enabled again to the
    // end, where FollowListener looks first.
    RemoveListener(listener);
    _listeners.emplace_back(listener);
}

void AudioModule::RemoveListener(AudioListener& listener) {
    std::erase_if(_listeners, [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; });
}

void AudioModule::FollowListener() {
    // The most recently enabled listener wins, as with several cameras.
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
        AudioListener* l = it->Get();
        if (!l || !l->isActiveAndEnabled()) continue;
        _listenerPosition = l->transform().position();
        _listenerRotation = l->transform().rotation();
        return;
    }
}

void AudioModule::EndFrame(Engine& engine) {
    FollowListener();
    // Uses unscaled time, so slowing or stopping the game's clock does not slow the sound. It runs
    // before the loop below, so the time that has passed is played with the settings applied
    // earlier.
    _backend->Advance(engine.time().unscaledDeltaTime);
    for (size_t i = 0; i < _voices.size();) {
        AudioSource* s = _voices[i].source.Get();
        if (!s) {
            _backend->DestroyVoice(_voices[i].voice);
            _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(i));
            // The next entry has moved into slot i, so the index must not advance.
            continue;
        }
        _backend->Apply(_voices[i].voice, ParamsOf(*s));
        ++i;
    }
}

} // namespace Platform
