/*
 * Holds the clips and playback settings of one sound, together with the reference to the system
 * that plays it.
 */
#pragma once
// The older sound asset, played through the older AudioSystem.
#include "audio/Sounds.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace Orbix::Systems::Audio {
class AudioSystem;
}

namespace Norvane::Systems::Audio {

class AudioData : public Platform::Asset {
    BOWMAN_CONTENT(AudioData);

public:
    using Asset::Asset;

    std::vector<Sounds> sounds;
    std::string mixerChannel;
    // Gives the sound a dedicated source when played, which is what Stop later looks for.
    bool useDifferentAudioSource = false;
    // A looping sound is not released after playing; it lasts until its source is removed.
    bool isLoop = false;

    void Play();
    void Play(const std::string& langKey);
    void Stop();
    void Stop(const std::string& langKey);

    void SetAudioSystem(Orbix::Systems::Audio::AudioSystem* system);

private:
    int IndexOf(const std::string& langKey) const;
    Orbix::Systems::Audio::AudioSystem* System() const;

    // May be empty; System() checks it on each use and logs when it is.
    Platform::Ref<Orbix::Systems::Audio::AudioSystem> audioSystem;
};

} // namespace Norvane::Systems::Audio
