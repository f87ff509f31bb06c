/*
 * Binds each audio class to the type name that content files use for it, such as
 * "AudioMixerGroup"; changing a string here breaks content that names the type.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"

namespace Platform {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioClip>("AudioClip");
    TypeRegistry::Register<AudioListener>("AudioListener");
    TypeRegistry::Register<AudioMixerGroup>("AudioMixerGroup");
    TypeRegistry::Register<AudioMixer>("AudioMixer");
    TypeRegistry::Register<AudioSource>("AudioSource");
}

} // namespace Platform
