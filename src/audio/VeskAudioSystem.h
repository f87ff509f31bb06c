#pragma once
// Creates and owns the audio sources of every sound: temporary ones for a single playback and
// dedicated ones, one per clip, that can be stopped, faded and bent by slow motion.
#include "audio/SourcePool.h"
#include "core/NorvaneSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"

class VeskAudioData;

class VeskAudioSystem : public Norvane::Systems::Core::NorvaneSystem {
    BOWMAN_CONTENT(VeskAudioSystem);

public:
    // Seconds of real time during which further cool-down sounds are dropped.
    static constexpr float COOL_DOWN = 1.5f;
    // The pitch of kept sounds in slow motion, and how long they take to glide there.
    static constexpr float SLOW_MOTION_PITCH = 0.5f;
    static constexpr float PITCH_TWEEN_DURATION = 0.5f;

    void Initialize() override;

    // Plays one random clip of set `element`, unless the shared cool-down drops it. The sound
    // starts within the call.
    void PlayAudioData(VeskAudioData& audioData, int element);
    // Stops and forgets the dedicated sources of the set's clips.
    void StopAudioData(VeskAudioData& audioData, int element);
    // Destroys every dedicated source.
    void StopAll();
    // Sets the volume of the dedicated source of one random clip of set 0.
    void SetVolume(VeskAudioData& audioData, float volume);
    void StartSlowMotion();
    void StopSlowMotion();

    void SetSourceTemplate(Platform::AudioSource* source) { audioSourceTemplate = source; }
    void SetMixer(Platform::AudioMixer* mixer) { audioMixer = mixer; }

    // The kept source of a clip, if there is one.
    Platform::AudioSource* DedicatedSource(const Platform::AudioClip* clip) const {
        return _pool.Dedicated(clip);
    }
    size_t dedicatedSourceCount() const { return _pool.dedicatedCount(); }
    Platform::Transform* audioSourcesParent() const { return _pool.parent(); }
    bool slowMotionStarted() const { return _slowMotionStarted; }
    bool coolDownRunning() const { return _timerRoutine.IsRunning(); }

private:
    static Platform::Routine Timer(Platform::Ref<VeskAudioSystem> self);
    static Platform::Routine PlayAudioDataRoutine(Platform::Ref<VeskAudioSystem> self,
                                                  Platform::Ref<VeskAudioData> audioData, int element);
    void TweenPitches(float pitch);

    Platform::Ref<Platform::AudioSource> audioSourceTemplate;
    Platform::Ref<Platform::AudioMixer> audioMixer;
    // The "AudioSourceParent" object and the dedicated sources by clip.
    Norvane::Systems::Audio::SourcePool _pool;
    bool _slowMotionStarted = false;
    float _timer = 0.0f;
    Platform::RoutineHandle _timerRoutine;
};
