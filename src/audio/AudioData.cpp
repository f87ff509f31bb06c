/*
 * Turns play and stop requests on a sound asset into calls on its audio system. A language key is
 * first resolved to an index into the sounds; without a key index 0 is used. The asset passes
 * itself along, and the system reads the clips and settings from it. With no system set, a request
 * ends in a logged error.
 */
#include "audio/AudioData.h"

#include "audio/AudioSystem.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::Audio {

using Utility::Log;

void AudioData::SetAudioSystem(Orbix::Systems::Audio::AudioSystem* system) {
    audioSystem = system;
}

void AudioData::DescribeContent(Platform::TypeBuilder<AudioData>& t) {
    t.Field("audioSystem", &AudioData::audioSystem);
    t.Field("sounds", &AudioData::sounds);
    t.Field("mixerChannel", &AudioData::mixerChannel);
    t.Field("useDifferentAudioSource", &AudioData::useDifferentAudioSource);
    t.Field("isLoop", &AudioData::isLoop);
}

void AudioData::Play() {
    if (auto* s = System()) s->PlayAudioData(*this, 0);
}

void AudioData::Play(const std::string& langKey) {
    const int index = IndexOf(langKey);
    if (auto* s = System()) s->PlayAudioData(*this, index);
}

// The error is only a warning to the caller: the request still goes to the system, which removes
// dedicated sources only.
void AudioData::Stop() {
    if (!useDifferentAudioSource)
        Log::Error("You are trying to stop a sound that does not using a different audio source every time");
    if (auto* s = System()) s->StopAudioData(*this, 0);
}

void AudioData::Stop(const std::string& langKey) {
    if (!useDifferentAudioSource)
        Log::Error("You are trying to stop a sound that does not using a different audio source every time");
    const int index = IndexOf(langKey);
    if (auto* s = System()) s->StopAudioData(*this, index);
}

// The first match wins when keys repeat. An unknown key is logged and gives 0, so the caller goes
// on with the first sound.
int AudioData::IndexOf(const std::string& langKey) const {
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].langKey == langKey) return static_cast<int>(i);
    Log::Error("The sound with lang key " + langKey + " does not exist");
    return 0;
}

Orbix::Systems::Audio::AudioSystem* AudioData::System() const {
    auto* s = audioSystem.Get();
    if (!s) Log::Error("The sound " + name() + " has no audio system; it is not played");
    return s;
}

} // namespace Norvane::Systems::Audio
