/*
 * Plays sound assets on pooled sources, one routine per request. The routine picks a random clip
 * from the requested set, starts a source, waits until it has played and hands it back to the
 * pool. Looping sounds skip the wait and keep their source until it is removed. Initialize creates
 * the parent object for the sources.
 */
#include "audio/AudioSystem.h"

#include "audio/AudioData.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

namespace Orbix::Systems::Audio {

using Norvane::Systems::Audio::AudioData;
using Norvane::Systems::Audio::ClipData;
using Norvane::Systems::Audio::SourcePool;
using Platform::AudioSource;
using Platform::Ref;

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

// The references are taken by value because the routine is suspended while the sound plays, long
// after the caller has returned. A raw pointer could dangle by then.
Platform::Routine AudioSystem::PlayAudioDataRoutine(Ref<AudioSystem> self, Ref<AudioData> audioData,
                                                    int element) {
    if (!self || !audioData) co_return;
    const auto* set = SourcePool::SetOf(audioData->sounds, audioData->name(), element);
    // No set for this element means there is nothing to play, and RandomClip needs one to choose
    // from.
    if (!set) co_return;
    const ClipData& clipData = SourcePool::RandomClip(*set);
    const Ref<Platform::AudioClip> clip = clipData.clip;
    AudioSource* source = self->_audioSources.Start(self->audioSourceTemplate, self->audioMixer,
                                                    {.clipData = clipData,
                                                     .dedicated = audioData->useDifferentAudioSource,
                                                     .loop = audioData->isLoop,
                                                     .mixerChannel = audioData->mixerChannel});
    // A loop has no end to wait for, so its source is not released here; StopAll or, for a
    // dedicated one, StopAudioData takes it away.
    if (!source || audioData->isLoop) co_return;
    const Ref<AudioSource> played(source);
    co_await SourcePool::WhenPlayed(played);
    // Both the source and the system may be gone after the wait, so each is checked again. With
    // the system gone, the source is released without a pool.
    if (AudioSource* s = played.Get()) SourcePool::Release(self ? &self->_audioSources : nullptr, *s);
}

void AudioSystem::StopAudioData(AudioData& audioData, int element) {
    const auto* set = SourcePool::SetOf(audioData.sounds, audioData.name(), element);
    // Removes only dedicated sources of the set; shared ones play on.
    if (set) _audioSources.RemoveDedicated(*set);
}

void AudioSystem::StopAll() {
    _audioSources.RemoveAll();
}

} // namespace Orbix::Systems::Audio
