/*
 * Plays, stops and re-pitches sounds on sources from its pool. PlayAudioData applies the cool-down
 * and starts a routine that picks a clip, has the pool play it and, for a temporary source that
 * does not loop, waits for the end and gives the source back. The routines hold Refs to the system
 * and the sound, since either may be destroyed during a wait. Slow motion glides the dedicated
 * sources already made and sets a flag that decides the pitch of sounds started later.
 */
#include "audio/VeskAudioSystem.h"

#include "audio/Extensions.h"
#include "audio/VeskAudioData.h"
#include "core/ActionExtensions.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using Norvane::Systems::Audio::ClipData;
using Norvane::Systems::Audio::SourcePool;
using Platform::AudioSource;
using Platform::Ref;

void VeskAudioSystem::DescribeContent(Platform::TypeBuilder<VeskAudioSystem>& t) {
    t.Base<NorvaneSystem>();
    t.Field("audioSourceTemplate", &VeskAudioSystem::audioSourceTemplate);
    t.Field("audioMixer", &VeskAudioSystem::audioMixer);
}

void VeskAudioSystem::Initialize() {
    NorvaneSystem::Initialize();
    _pool.CreateParent("AudioSourceParent");
    Norvane::Systems::Utility::ActionExtensions::Fire(onSystemInitialized);
}

void VeskAudioSystem::PlayAudioData(VeskAudioData& audioData, int element) {
    // Sounds without coolDownAfter are neither held back by the timer nor restart it.
    if (_timerRoutine.IsRunning() && audioData.coolDownAfter) return;
    if (audioData.coolDownAfter) _timerRoutine = Platform::Routines::Run(Timer(Ref<VeskAudioSystem>(this)));
    Platform::Routines::Run(
        PlayAudioDataRoutine(Ref<VeskAudioSystem>(this), Ref<VeskAudioData>(&audioData), element));
}

Platform::Routine VeskAudioSystem::Timer(Ref<VeskAudioSystem> self) {
    self->_timer = 0.0f;
    // self is tested again after each wait. With frames of 0.5 s the timer reads 0.5, 1.0 and 1.5,
    // and the routine ends when it resumes for the third time.
    while (self && self->_timer < COOL_DOWN) {
        self->_timer += Platform::Time::unscaledDeltaTime();
        co_await Platform::NextFrame();
    }
}

Platform::Routine VeskAudioSystem::PlayAudioDataRoutine(Ref<VeskAudioSystem> self,
                                                        Ref<VeskAudioData> audioData, int element) {
    if (!self || !audioData) co_return;
    const auto* set = SourcePool::SetOf(audioData->sounds, audioData->name(), element);
    if (!set) co_return;
    const ClipData& clipData = SourcePool::RandomClip(*set);
    const Ref<Platform::AudioClip> clip = clipData.clip;
    const bool slowed = self->_slowMotionStarted && !audioData->unscaledTime;
    AudioSource* source =
        self->_pool.Start(self->audioSourceTemplate, self->audioMixer,
                          {.clipData = clipData,
                           .pitch = slowed ? std::optional(SLOW_MOTION_PITCH) : std::nullopt,
                           .dedicated = audioData->useDifferentAudioSource,
                           .loop = audioData->isLoop,
                           .mixerChannel = audioData->mixerChannel});
    // No source means a dedicated or failed playback; a looping source has no end to wait for.
    if (!source || audioData->isLoop) co_return;
    const Ref<AudioSource> played(source);
    co_await SourcePool::WhenPlayed(played);
    if (AudioSource* s = played.Get()) SourcePool::Release(self ? &self->_pool : nullptr, *s);
}

void VeskAudioSystem::StopAudioData(VeskAudioData& audioData, int element) {
    const auto* set = SourcePool::SetOf(audioData.sounds, audioData.name(), element);
    if (set) _pool.RemoveDedicated(*set);
}

void VeskAudioSystem::StopAll() {
    _pool.RemoveAll();
}

void VeskAudioSystem::SetVolume(VeskAudioData& audioData, float volume) {
    const auto* set = SourcePool::SetOf(audioData.sounds, audioData.name(), 0);
    if (!set) return;
    const ClipData& clipData = SourcePool::RandomClip(*set);
    // Nothing happens if the clip drawn has no dedicated source. The next play of the clip draws
    // its volume afresh and so replaces this one.
    if (AudioSource* source = _pool.Dedicated(clipData.clip.Get())) Extensions::SetVolume(*source, volume);
}

void VeskAudioSystem::StartSlowMotion() {
    TweenPitches(SLOW_MOTION_PITCH);
    _slowMotionStarted = true;
}

void VeskAudioSystem::StopSlowMotion() {
    // The glide ends at 1.0 whatever pitch the clip had drawn, say 1.1; the next play draws again.
    TweenPitches(1.0f);
    _slowMotionStarted = false;
}

void VeskAudioSystem::TweenPitches(float pitch) {
    _pool.ForEachDedicated([pitch](AudioSource& source, Platform::Tween& glide) {
        // Toggled again within half a second: one glide per source, from wherever it stands.
        glide.Kill();
        // The lambdas hold a plain reference to the source, so the tween is linked to its object
        // and must not outlast it.
        glide = Platform::Tweens::To(
                    source, [&source] { return source.pitch; }, [&source](float p) { source.pitch = p; },
                    pitch, PITCH_TWEEN_DURATION)
                    .SetLink(source.sceneObject());
    });
}
