#pragma once
// The player's settings, held in reactive variables that the storage system saves with the
// progress (so a save from before a setting existed loads with its default), applied to the
// engine at start-up and again at every change: the mixer's master and effects groups, the
// haptics switch and strength, reduced motion and flashes, and the analytics consent.
#include "core/NorvaneSystem.h"
#include "core/ReactiveVariable.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace Platform {
class AudioMixerGroup;
}

namespace Norvane::Game::Settings {

class GameSettings : public Systems::Core::NorvaneSystem {
    BOWMAN_CONTENT(GameSettings);

public:
    // Applies the values the storage system has loaded by now (it comes first in the sequence).
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every setting onto the engine; any setting left unset keeps the engine's default.
    void Apply();
    // One line for the log: "settings: master 80%, effects 100%, vibration on, ...".
    std::string Describe() const;

private:
    using BoolVariable = Systems::Core::ReactiveVariables::BoolVariable;
    using FloatVariable = Systems::Core::ReactiveVariables::FloatVariable;

    // The change notifications of the variables that are set.
    std::vector<MulticastAction<>*> Notifications() const;

    // Linear gains 0..1 of the two groups.
    Platform::Ref<FloatVariable> _masterVolume;
    Platform::Ref<FloatVariable> _effectsVolume;
    Platform::Ref<Platform::AudioMixerGroup> _masterGroup;
    Platform::Ref<Platform::AudioMixerGroup> _effectsGroup;
    Platform::Ref<BoolVariable> _haptics;
    // 0..1, scales every pulse.
    Platform::Ref<FloatVariable> _hapticStrength;
    Platform::Ref<BoolVariable> _reducedMotion;
    Platform::Ref<BoolVariable> _reducedFlashes;
    Platform::Ref<BoolVariable> _analytics;
};

} // namespace Norvane::Game::Settings
