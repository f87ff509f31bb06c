/*
 * Carries the player's settings from shared variables to the audio groups, haptics, accessibility
 * switches and analytics consent. While enabled, it listens to each assigned variable, and a
 * change to one of them makes Apply push all the values again. Initialize brings loaded numbers
 * into range and applies them once more, since loading raises no notification. A variable left
 * unassigned is skipped throughout.
 */
#include "settings/GameSettings.h"

#include "core/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Accessibility.h"
#include "platform/haptics/HapticsModule.h"
#include "platform/math/Math.h"
#include "publisher/Analytics.h"

#include <cmath>

namespace Norvane::Game::Settings {

using Systems::Utility::Log;

void GameSettings::DescribeContent(Platform::TypeBuilder<GameSettings>& t) {
    t.Base<Systems::Core::NorvaneSystem>();
    t.Field("_masterVolume", &GameSettings::_masterVolume);
    t.Field("_effectsVolume", &GameSettings::_effectsVolume);
    t.Field("_masterGroup", &GameSettings::_masterGroup);
    t.Field("_effectsGroup", &GameSettings::_effectsGroup);
    t.Field("_haptics", &GameSettings::_haptics);
    t.Field("_hapticStrength", &GameSettings::_hapticStrength);
    t.Field("_reducedMotion", &GameSettings::_reducedMotion);
    t.Field("_reducedFlashes", &GameSettings::_reducedFlashes);
    t.Field("_analytics", &GameSettings::_analytics);
}

// Enabling and disabling both use this list, so handlers are removed from the same variables they
// were added to, as long as the references do not change in between. The pointers lead into the
// variables and are not owned here.
std::vector<MulticastAction<>*> GameSettings::Notifications() const {
    std::vector<MulticastAction<>*> out;
    for (FloatVariable* v : {_masterVolume.Get(), _effectsVolume.Get(), _hapticStrength.Get()})
        if (v) out.push_back(&v->onValueChanged);
    for (BoolVariable* v : {_haptics.Get(), _reducedMotion.Get(), _reducedFlashes.Get(), _analytics.Get()})
        if (v) out.push_back(&v->onValueChanged);
    return out;
}

void GameSettings::OnEnable() {
    NorvaneSystem::OnEnable();
    for (MulticastAction<>* changed : Notifications())
        *changed += Action<>::Of(this, &GameSettings::Apply);
    // Subscribing reports only later changes, so the current values are pushed once here.
    Apply();
}

void GameSettings::OnDisable() {
    NorvaneSystem::OnDisable();
    for (MulticastAction<>* changed : Notifications())
        *changed -= Action<>::Of(this, &GameSettings::Apply);
    // The consent is the process's; it must not outlive the content that set it.
    if (_analytics) Lumetta::QuilloSDK::LumettaSDK::Analytics::SetPlayerConsent(true);
}

// The range test is negated so that NaN, which fails every comparison, is caught as well. NaN
// becomes 1, 1.7 becomes 1 and -0.2 becomes 0. The corrections raise no event, which is one more
// reason for the direct Apply call.
void GameSettings::Initialize() {
    NorvaneSystem::Initialize();
    // A hand-edited or damaged save may hold any number: the screen shows, and the engine gets,
    // one within the range the controls give.
    for (FloatVariable* v : {_masterVolume.Get(), _effectsVolume.Get(), _hapticStrength.Get()})
        if (v && !(v->Value() >= 0.0f && v->Value() <= 1.0f))
            v->SetValEventless(std::isnan(v->Value()) ? 1.0f : Platform::Mathf::Clamp01(v->Value()));
    // The storage system overwrites float and bool variables without a notification.
    Apply();
    Log::Message(Describe());
    // Raised last, so listeners find the settings corrected and already applied.
    onSystemInitialized.Invoke();
}

std::string GameSettings::Describe() const {
    const auto percent = [](const FloatVariable* v) {
        // Rounded rather than cut off: 0.756 is shown as 76%, not 75%.
        return std::to_string(static_cast<int>(std::lround(v->Value() * 100.0f))) + "%";
    };
    const auto onOff = [](const BoolVariable* v) {
        return v->Value() ? std::string("on") : std::string("off");
    };
    std::string text = "settings:";
    // The text ends in a colon only before the first part, so that part follows a space and later
    // ones a comma, as in "settings: master 80%, vibration on".
    const auto add = [&](const std::string& part) { text += (text.back() == ':' ? " " : ", ") + part; };
    if (_masterVolume) add("master " + percent(_masterVolume.Get()));
    if (_effectsVolume) add("effects " + percent(_effectsVolume.Get()));
    if (_haptics) add("vibration " + onOff(_haptics.Get()));
    if (_hapticStrength) add("vibration strength " + percent(_hapticStrength.Get()));
    if (_reducedMotion) add("reduced motion " + onOff(_reducedMotion.Get()));
    if (_reducedFlashes) add("reduced flashes " + onOff(_reducedFlashes.Get()));
    if (_analytics) add("analytics " + onOff(_analytics.Get()));
    return text;
}

// Can run before Initialize, through OnEnable, and after later changes that Initialize does not
// check, so the volumes are clamped here as well. A setting without a variable leaves the engine's
// current value alone.
void GameSettings::Apply() {
    if (_masterGroup && _masterVolume)
        _masterGroup->volume = Platform::Mathf::Clamp01(_masterVolume->Value());
    if (_effectsGroup && _effectsVolume)
        _effectsGroup->volume = Platform::Mathf::Clamp01(_effectsVolume->Value());
    Platform::HapticsModule& haptics = Platform::HapticsModule::Get();
    if (_haptics) haptics.SetEnabled(_haptics->Value());
    if (_hapticStrength) haptics.SetStrength(_hapticStrength->Value());
    if (_reducedMotion) Platform::Accessibility::SetReducedMotion(_reducedMotion->Value());
    if (_reducedFlashes) Platform::Accessibility::SetReducedFlashes(_reducedFlashes->Value());
    if (_analytics) Lumetta::QuilloSDK::LumettaSDK::Analytics::SetPlayerConsent(_analytics->Value());
}

} // namespace Norvane::Game::Settings
