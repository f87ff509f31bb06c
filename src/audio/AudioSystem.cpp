#include "audio/AudioSystem.h"

#include "audio/AudioData.h"
#include "audio/Extensions.h"
#include "core/Log.h"
#include "platform/math/Random.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

namespace Orbix::Systems::Audio {

using Norvane::Systems::Audio::AudioData;
using Norvane::Systems::Audio::ClipData;
using Norvane::Systems::Audio::SourcePool;
using Norvane::Systems::Utility::Log;
using Platform::AudioSource;
using Platform::Ref;

BOWMAN_REGISTER(AudioSystem, "AudioSystem");
void AudioSystem::DescribeContent(Platform::TypeBuilder<AudioSystem>& t) {
    t.Base<NorvaneSystem>();
    t.Field("audioSourceTemplate", &AudioSystem::audioSourceTemplate);
    t.Field("audioMixer", &AudioSystem::audioMixer);
}

void AudioSystem::Initialize() {
    NorvaneSystem::Initialize();
    // The older system never reports itself initialised: start-up sequences list the newer one.
    _audioSources.CreateParent("AudioSourcesParent");
}

void AudioSystem::PlayAudioData(AudioData& audioData, int element) {
    Platform::Routines::Run(
        PlayAudioDataRoutine(Ref<AudioSystem>(this), Ref<AudioData>(&audioData), element));
}

namespace {
const Norvane::Systems::Audio::Sounds* SetOf(const AudioData& data, int element) {
    if (element < 0 || static_cast<size_t>(element) >= data.sounds.size()) {
        Log::Error("The sound " + data.name() + " has no set " + std::to_string(element));
        return nullptr;
    }
    const auto& set = data.sounds[static_cast<size_t>(element)];
    if (set.clips.empty()) {
        Log::Error("The sound " + data.name() + " has no clips under lang key " + set.langKey);
        return nullptr;
    }
    return &set;
}
} // namespace

Platform::Routine AudioSystem::PlayAudioDataRoutine(Ref<AudioSystem> self, Ref<AudioData> audioData,
                                                    int element) {
    if (!self || !audioData) co_return;
    const auto* set = SetOf(*audioData, element);
    if (!set) co_return;
    const ClipData& clipData =
        set->clips[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(set->clips.size())))];
    const Ref<Platform::AudioClip> clip = clipData.clip;

    if (audioData->useDifferentAudioSource) {
        AudioSource* source = self->_audioSources.Dedicated(clip.Get());
        if (!source) {
            source = self->_audioSources.Instantiate(self->audioSourceTemplate, clip);
            if (!source) co_return;
            Extensions::SetLoop(*source, audioData->isLoop);
            SourcePool::Route(*source, self->audioMixer, audioData->mixerChannel);
            self->_audioSources.AddDedicated(clip, *source);
        }
        Extensions::SetVolume(*source, clipData.Volume());
        Extensions::SetPitch(*source, clipData.Pitch());
        Extensions::PlayAudioSource(*source);
        co_return;
    }

    AudioSource* source = self->_audioSources.Instantiate(self->audioSourceTemplate, clip);
    if (!source) co_return;
    Extensions::SetVolume(*source, clipData.Volume());
    Extensions::SetPitch(*source, clipData.Pitch());
    Extensions::SetLoop(*source, audioData->isLoop);
    SourcePool::Route(*source, self->audioMixer, audioData->mixerChannel);
    Extensions::PlayAudioSource(*source);
    if (audioData->isLoop) co_return;

    const Ref<AudioSource> played(source);
    co_await Platform::Wait(clip ? clip->length() : 0.0f);
    if (AudioSource* s = played.Get()) s->sceneObject().scene().Destroy(s->sceneObject());
}

void AudioSystem::StopAudioData(AudioData& audioData, int element) {
    const auto* set = SetOf(audioData, element);
    if (!set) return;
    for (const ClipData& clipData : set->clips)
        _audioSources.RemoveDedicated(clipData.clip.Get());
}

void AudioSystem::StopAll() {
    _audioSources.RemoveAll();
}

} // namespace Orbix::Systems::Audio
