/*
 * Plays two haptic effects: one built from three assets set in content, the other from constants
 * alone. Both methods are described by name next to the asset fields.
 */
#include "player/PlayerVibrationsController.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

namespace Norvane::Game::Player {

// These strings are separate from the C++ names; renaming a member here does not rename it for
// content.
void PlayerVibrationsController::DescribeContent(Platform::TypeBuilder<PlayerVibrationsController>& t) {
    t.Field("_softAHAPFile", &PlayerVibrationsController::_softAHAPFile);
    t.Field("_softWaveFormAsset", &PlayerVibrationsController::_softWaveFormAsset);
    t.Field("_softRumbleWaveFormAsset", &PlayerVibrationsController::_softRumbleWaveFormAsset);
    t.Method("PlaySoftEffect", &PlayerVibrationsController::PlaySoftEffect);
    t.Method("PlayFootstepVibration", &PlayerVibrationsController::PlayFootstepVibration);
}

void PlayerVibrationsController::PlaySoftEffect() {
    Platform::EngineLog::Info("vibration");
    Platform::HapticPattern pattern = Platform::HapticPattern::FromAssets(
        _softAHAPFile.Get(), _softWaveFormAsset.Get(), _softRumbleWaveFormAsset.Get());
    // The pattern is completed before it is handed over: a light impact is set as its fallback.
    pattern.fallback = Platform::HapticImpact::Light;
    pattern.controller = -1;
    Platform::Haptics::Pattern(pattern);
}

// Uses no asset fields, so it does not depend on what content has set.
void PlayerVibrationsController::PlayFootstepVibration() {
    Platform::Haptics::Impulse(Platform::HapticImpact::Medium, FootstepStrength, FootstepStrength,
                               FootstepMilliseconds);
}

} // namespace Norvane::Game::Player
