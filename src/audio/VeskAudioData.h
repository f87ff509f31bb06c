#pragma once
// A sound of the game: sets of clips under language keys, and how they play. Gameplay holds
// one and calls Play, Stop or SetVolume; the audio system does the playing.
#include "audio/Sounds.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

class VeskAudioSystem;

class VeskAudioData : public Platform::Asset {
    BOWMAN_CONTENT(VeskAudioData);

public:
    using Asset::Asset;

    // Set 0 is the default.
    std::vector<Norvane::Systems::Audio::Sounds> sounds;
    // The mixer group to route to; empty keeps the template's routing.
    std::string mixerChannel;
    // Each clip on its own kept source (stoppable, faded, bent by slow motion) instead of a
    // temporary one per playback.
    bool useDifferentAudioSource = false;
    bool isLoop = false;
    // Keeps its normal pitch when it starts during slow motion.
    bool unscaledTime = false;
    // Takes part in the shared cool-down.
    bool coolDownAfter = false;

    void Play();
    void Play(const std::string& langKey);
    void Stop();
    void Stop(const std::string& langKey);
    void SetVolume(float volume);

    VeskAudioSystem* audioSystemAsset() const;
    void SetAudioSystem(VeskAudioSystem* system);

private:
    int IndexOf(const std::string& langKey) const;
    VeskAudioSystem* System() const;

    Platform::Ref<VeskAudioSystem> audioSystem;
};
