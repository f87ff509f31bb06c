/*
 * Forwards Play, Stop and SetVolume to the audio system assigned to the sound. A language key is
 * first turned into the index of a set; Play and Stop without a key use set 0. System looks the
 * audio system up on each call and logs an error when there is none, in which case nothing is
 * forwarded.
 */
#include "audio/VeskAudioData.h"

#include "audio/VeskAudioSystem.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

using Norvane::Systems::Utility::Log;

void VeskAudioData::DescribeContent(Platform::TypeBuilder<VeskAudioData>& t) {
    t.Field("audioSystem", &VeskAudioData::audioSystem);
    t.Field("sounds", &VeskAudioData::sounds);
    t.Field("mixerChannel", &VeskAudioData::mixerChannel);
    t.Field("useDifferentAudioSource", &VeskAudioData::useDifferentAudioSource);
    t.Field("isLoop", &VeskAudioData::isLoop);
    t.Field("unscaledTime", &VeskAudioData::unscaledTime);
    t.Field("coolDownAfter", &VeskAudioData::coolDownAfter);
}

void VeskAudioData::Play() {
    if (VeskAudioSystem* s = System()) s->PlayAudioData(*this, 0);
}

void VeskAudioData::Play(const std::string& langKey) {
    const int index = IndexOf(langKey);
    if (VeskAudioSystem* s = System()) s->PlayAudioData(*this, index);
}

void VeskAudioData::Stop() {
    // The error does not end the call: the request still reaches the audio system when there is
    // one.
    if (!useDifferentAudioSource)
        Log::Error("You are trying to stop a sound that does not using a different audio source every time");
    if (VeskAudioSystem* s = System()) s->StopAudioData(*this, 0);
}

void VeskAudioData::Stop(const std::string& langKey) {
    if (!useDifferentAudioSource)
        Log::Error("You are trying to stop a sound that does not using a different audio source every time");
    const int index = IndexOf(langKey);
    if (VeskAudioSystem* s = System()) s->StopAudioData(*this, index);
}

void VeskAudioData::SetVolume(float volume) {
    if (VeskAudioSystem* s = System()) s->SetVolume(*this, volume);
}

// The first matching set wins. With the keys "default" and "fr", "fr" gives 1, while "de" logs an
// error and falls back to 0, the default set.
int VeskAudioData::IndexOf(const std::string& langKey) const {
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].langKey == langKey) return static_cast<int>(i);
    Log::Error("The sound with lang key " + langKey + " does not exist");
    return 0;
}

VeskAudioSystem* VeskAudioData::audioSystemAsset() const {
    return audioSystem.Get();
}

void VeskAudioData::SetAudioSystem(VeskAudioSystem* system) {
    audioSystem = system;
}

VeskAudioSystem* VeskAudioData::System() const {
    VeskAudioSystem* s = audioSystem.Get();
    if (!s) Log::Error("The sound " + name() + " has no audio system; it is not played");
    return s;
}
