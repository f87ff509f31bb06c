/*
 * Registers the listener with the current engine's audio module while it is enabled and takes it
 * out again when disabled; without a module both calls do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"
#include "platform/content/FieldCodecs.h"

namespace Platform {
void AudioListener::DescribeContent(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable() {
    if (AudioModule* m = AudioModule::Current()) m->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioModule* m = AudioModule::Current()) m->RemoveListener(*this);
}

} // namespace Platform
