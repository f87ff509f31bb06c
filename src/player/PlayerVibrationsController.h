#pragma once
// The bowman's two haptic effects, for content to call: a soft pattern and a footstep tap.
#include "platform/content/ContentType.h"
#include "platform/content/TextAsset.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Player {

class PlayerVibrationsController : public Platform::Component {
    BOWMAN_CONTENT(PlayerVibrationsController);

public:
    static constexpr float FootstepStrength = 0.8f; // intensity and sharpness
    static constexpr int FootstepMilliseconds = 20;

    void PlaySoftEffect();
    void PlayFootstepVibration();

private:
    Platform::Ref<Platform::TextAsset> _softAHAPFile;
    Platform::Ref<Platform::WaveFormAsset> _softWaveFormAsset;
    Platform::Ref<Platform::RumbleWaveFormAsset> _softRumbleWaveFormAsset;
};

} // namespace Norvane::Game::Player
