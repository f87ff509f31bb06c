#include "heist/VaultPinHandler.h"

// VeskAudioData.h calls into the system, which must be defined in this file.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Accessibility.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/Routines.h"
#include "platform/ui/Text.h"

namespace Norvane::Game {

using Systems::Utility::Log;

namespace {
const Platform::Color Red{1.0f, 0.0f, 0.0f, 1.0f};
const Platform::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
const Platform::Color White{1.0f};
} // namespace

void VaultPinHandler::DescribeContent(Platform::TypeBuilder<VaultPinHandler>& t) {
    t.Field("_targetPin", &VaultPinHandler::_targetPin);
    t.Field("_vaultPin", &VaultPinHandler::_vaultPin);
    t.Field("_screenPad", &VaultPinHandler::_screenPad);
    t.Field("_displayText", &VaultPinHandler::_displayText);
    t.Field("_paperText", &VaultPinHandler::_paperText);
    t.Field("_onVaultOpen", &VaultPinHandler::_onVaultOpen);
    t.Field("_correct", &VaultPinHandler::_correct);
    t.Field("_incorrect", &VaultPinHandler::_incorrect);
}

void VaultPinHandler::Awake() {
    // The pad's own copy, so one keypad's flash does not colour another's screen.
    if (Platform::MeshRenderer* pad = _screenPad.Get()) {
        std::vector<Platform::Material*> materials = pad->materials();
        if (static_cast<int>(materials.size()) > ScreenMaterial)
            _screenPadMaterial = materials[ScreenMaterial];
    }
    if (!_screenPadMaterial)
        Log::Warning("the keypad has no screen material to colour", sceneObject().name());
}

void VaultPinHandler::OnEnable() {
    if (_vaultPin) _vaultPin->onValueChanged += Action<>::Of(this, &VaultPinHandler::UpdateText);
}

void VaultPinHandler::OnDisable() {
    if (_vaultPin) _vaultPin->onValueChanged -= Action<>::Of(this, &VaultPinHandler::UpdateText);
}

void VaultPinHandler::Start() {
    if (!_vaultPin) {
        Log::Error("the keypad has no entry variable", sceneObject().name());
        return;
    }
    // Checked against the placeholder code still held: it only clears the screen.
    _vaultPin->SetValue("");
    _targetPin.clear();
    for (int i = 0; i < CodeLength; ++i)
        _targetPin += static_cast<char>('0' + Platform::Random::Range(MinDigit, MaxDigit + 1));
    if (Platform::Text* paper = _paperText.Get()) paper->SetText(_targetPin);
    Log::Message("the code on the paper is " + _targetPin, sceneObject().name());
}

void VaultPinHandler::UpdateText() {
    const std::string entry = _vaultPin->Value();
    if (Platform::Text* screen = _displayText.Get()) screen->SetText(entry);
    // A steady red from a wrong code gives way at the next key.
    if (_steadyWrong && !entry.empty()) {
        _steadyWrong = false;
        SetScreenColor(White);
    }
    if (entry.size() >= _targetPin.size() && entry != _targetPin) {
        // Sound and a pulse tell wrong from right without the colour.
        if (VeskAudioData* sound = _incorrect.Get()) sound->Play();
        Platform::Haptics::Impulse(Platform::HapticImpact::Heavy, 1.0f, 0.3f, WrongPulseMilliseconds);
        SetScreenColor(Red);
        _vaultPin->SetValue("");
        if (Platform::Accessibility::reducedFlashes()) {
            _steadyWrong = true;
        } else {
            Platform::Routines::CallDelayed(FlashTime, [self = Platform::Ref<VaultPinHandler>(this)] {
                if (self) self->SetScreenColor(White);
            }).CancelWith(sceneObject());
        }
    } else if (entry == _targetPin && !entry.empty()) {
        // An empty code (a keypad without its placeholder, before it starts) is never typed.
        if (VeskAudioData* sound = _correct.Get()) sound->Play();
        Platform::Haptics::Impulse(Platform::HapticImpact::Light, 1.0f, 1.0f, RightPulseMilliseconds);
        SetScreenColor(Green);
        // Dropped with the keypad: a replaced level must not open the next level's vault.
        Platform::Routines::CallDelayed(OpenDelay, [channel = _onVaultOpen] {
            if (channel) channel->Invoke();
        }).CancelWith(sceneObject());
    }
}

void VaultPinHandler::SetScreenColor(const Platform::Color& color) {
    if (Platform::Material* material = _screenPadMaterial.Get()) material->color = color;
}

} // namespace Norvane::Game
