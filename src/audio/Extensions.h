#pragma once
// Chainable settings of an audio source: each returns the same source.
#include "platform/audio/AudioSource.h"

class Extensions {
public:
    static Platform::AudioSource& SetVolume(Platform::AudioSource& source, float volume);
    static Platform::AudioSource& SetPitch(Platform::AudioSource& source, float pitch);
    static Platform::AudioSource& SetLoop(Platform::AudioSource& source, bool loop);
    // Starts playback from the beginning.
    static Platform::AudioSource& PlayAudioSource(Platform::AudioSource& source);
};

namespace Orbix::Systems::Audio {

// The same operations for the older audio pair.
class Extensions {
public:
    static Platform::AudioSource& SetVolume(Platform::AudioSource& source, float volume);
    static Platform::AudioSource& SetPitch(Platform::AudioSource& source, float pitch);
    static Platform::AudioSource& SetLoop(Platform::AudioSource& source, bool loop);
    static Platform::AudioSource& PlayAudioSource(Platform::AudioSource& source);
};

} // namespace Orbix::Systems::Audio
