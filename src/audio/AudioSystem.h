/*
 * Declares a system that starts sounds from a source template and a mixer and keeps the sources in
 * a pool of its own. The template and mixer can come from content or from the setters, and each
 * play request reads them anew, so a change affects later sounds only at their start.
 */
#pragma once
// The older audio system: the same sources as VeskAudioSystem, without the shared cool-down
// and slow motion.
#include "audio/SourcePool.h"
#include "core/NorvaneSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/routines/Routine.h"

namespace Norvane::Systems::Audio {
class AudioData;
}

namespace Orbix::Systems::Audio {

class AudioSystem : public Norvane::Systems::Core::NorvaneSystem {
    BOWMAN_CONTENT(AudioSystem);

public:
    void Initialize() override;
    void PlayAudioData(Norvane::Systems::Audio::AudioData& audioData, int element);
    void StopAudioData(Norvane::Systems::Audio::AudioData& audioData, int element);
    void StopAll();

    void SetSourceTemplate(Platform::AudioSource* source) { audioSourceTemplate = source; }
    void SetMixer(Platform::AudioMixer* mixer) { audioMixer = mixer; }
    // Looks a source up by its clip, so it concerns sounds played with a source of their own.
    Platform::AudioSource* DedicatedSource(const Platform::AudioClip* clip) const {
        return _audioSources.Dedicated(clip);
    }
    Platform::Transform* audioSourcesParent() const { return _audioSources.parent(); }

private:
    // Static, with the system passed as a reference that can be tested, so a routine still waiting
    // when the system goes away can notice it.
    static Platform::Routine PlayAudioDataRoutine(Platform::Ref<AudioSystem> self,
                                                  Platform::Ref<Norvane::Systems::Audio::AudioData> audioData,
                                                  int element);

    Platform::Ref<Platform::AudioSource> audioSourceTemplate;
    Platform::Ref<Platform::AudioMixer> audioMixer;
    // Owned by value, so the pool ends with the system; a waiting routine must check the system
    // before touching it.
    Norvane::Systems::Audio::SourcePool _audioSources;
};

} // namespace Orbix::Systems::Audio
