/*
 * Ties the audio classes to the string names under which the platform's type registry holds them,
 * in one function with no state of its own.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioData.h"
#include "audio/AudioHandler.h"
#include "audio/AudioSystem.h"
#include "audio/ClipData.h"
#include "audio/Sounds.h"
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterAudioTypes() {
    using Platform::TypeRegistry;
    // The strings leave out the namespaces, so classes from Norvane, Orbix and the global
    // namespace sit side by side under plain names.
    TypeRegistry::Register<Norvane::Systems::Audio::AudioData>("AudioData");
    TypeRegistry::Register<Norvane::Game::AudioEvent>("AudioEvent");
    TypeRegistry::Register<Norvane::Game::AudioHandler>("AudioHandler");
    TypeRegistry::Register<Orbix::Systems::Audio::AudioSystem>("AudioSystem");
    TypeRegistry::Register<Norvane::Systems::Audio::ClipData>("ClipData");
    TypeRegistry::Register<Norvane::Systems::Audio::Sounds>("Sounds");
    TypeRegistry::Register<VeskAudioData>("VeskAudioData");
    TypeRegistry::Register<VeskAudioSystem>("VeskAudioSystem");
}

} // namespace Bowman
