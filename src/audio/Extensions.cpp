/*
 * Sets one property of an audio source, or starts it, and hands the same reference back so that
 * calls can be chained. The global class does the work; the class in Orbix::Systems::Audio
 * forwards to it, so a change to the first reaches both.
 */
#include "audio/Extensions.h"

Platform::AudioSource& Extensions::SetVolume(Platform::AudioSource& source, float volume) {
    source.volume = volume;
    return source;
}
Platform::AudioSource& Extensions::SetPitch(Platform::AudioSource& source, float pitch) {
    source.pitch = pitch;
    return source;
}
Platform::AudioSource& Extensions::SetLoop(Platform::AudioSource& source, bool loop) {
    source.loop = loop;
    return source;
}
Platform::AudioSource& Extensions::PlayAudioSource(Platform::AudioSource& source) {
    source.Play();
    return source;
}

namespace Orbix::Systems::Audio {

Platform::AudioSource& Extensions::SetVolume(Platform::AudioSource& source, float volume) {
    // The leading :: is needed: a plain Extensions here would name the enclosing class, and the
    // function would call itself without end.
    return ::Extensions::SetVolume(source, volume);
}
Platform::AudioSource& Extensions::SetPitch(Platform::AudioSource& source, float pitch) {
    return ::Extensions::SetPitch(source, pitch);
}
Platform::AudioSource& Extensions::SetLoop(Platform::AudioSource& source, bool loop) {
    return ::Extensions::SetLoop(source, loop);
}
Platform::AudioSource& Extensions::PlayAudioSource(Platform::AudioSource& source) {
    return ::Extensions::PlayAudioSource(source);
}

} // namespace Orbix::Systems::Audio
