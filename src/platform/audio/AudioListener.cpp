#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"

namespace Platform {
BOWMAN_REGISTER(AudioListener, "AudioListener");
void AudioListener::DescribeContent(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable() {
    if (AudioModule* m = AudioModule::Current()) m->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioModule* m = AudioModule::Current()) m->RemoveListener(*this);
}

} // namespace Platform
