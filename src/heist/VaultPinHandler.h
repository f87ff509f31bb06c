#pragma once
// A vault's keypad: draws the code for the paper note when it starts and checks the entry the
// keys type on every change. A wrong entry as long as the code flashes the screen red and
// clears; the right one turns it green and opens the vault 0.7 s of game time later. Each has its
// own sound and pulse; under reduced flashes the red stays, steady, until the next key.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Material;
class MeshRenderer;
class Text;
} // namespace Platform

class VeskAudioData;

namespace Norvane::Game {

class VaultPinHandler : public Platform::Component {
    BOWMAN_CONTENT(VaultPinHandler);

public:
    static constexpr int CodeLength = 4;
    // Digits are drawn from [MinDigit, MaxDigit]: no 0 and no 9.
    static constexpr int MinDigit = 1;
    static constexpr int MaxDigit = 8;
    // The pad mesh's material that is the screen.
    static constexpr int ScreenMaterial = 2;
    // Seconds of game time.
    static constexpr float OpenDelay = 0.7f;
    static constexpr float FlashTime = 0.1f;
    // The pulses that tell a wrong code (long, dull) from the right one (short, sharp).
    static constexpr int WrongPulseMilliseconds = 250;
    static constexpr int RightPulseMilliseconds = 30;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    const std::string& targetPin() const { return _targetPin; }
    // The paper note the code is written on, as the player reads it.
    const Platform::Text* paperText() const { return _paperText.Get(); }

private:
    void UpdateText();
    void SetScreenColor(const Platform::Color& color);

    std::string _targetPin;
    Platform::Ref<Systems::Core::ReactiveVariables::StringVariable> _vaultPin;
    Platform::Ref<Platform::MeshRenderer> _screenPad;
    Platform::Ref<Platform::Text> _displayText;
    Platform::Ref<Platform::Text> _paperText;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onVaultOpen;
    Platform::Ref<VeskAudioData> _correct;
    Platform::Ref<VeskAudioData> _incorrect;

    Platform::Ref<Platform::Material> _screenPadMaterial;
    bool _steadyWrong = false;
};

} // namespace Norvane::Game
