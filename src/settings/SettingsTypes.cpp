/*
 * Enters the pause, settings and control types in the type registry, each under a string name.
 */
#include "settings/SettingsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "settings/GameSettings.h"
#include "settings/PauseButtons.h"
#include "settings/PauseMenu.h"
#include "settings/SettingControls.h"

namespace Bowman {

void RegisterSettingsTypes() {
    using Platform::TypeRegistry;
    using namespace Norvane::Game::Settings;
    // The name is a separate literal, so renaming a class does not change the name it is
    // registered under; the two have to be kept in step by hand.
    TypeRegistry::Register<GameSettings>("GameSettings");
    TypeRegistry::Register<SettingToggle>("SettingToggle");
    TypeRegistry::Register<SettingStepButton>("SettingStepButton");
    TypeRegistry::Register<PauseMenu>("PauseMenu");
    TypeRegistry::Register<PauseButton>("PauseButton");
    TypeRegistry::Register<ResumeButton>("ResumeButton");
    TypeRegistry::Register<QuitButton>("QuitButton");
    TypeRegistry::Register<SettingsBackButton>("SettingsBackButton");
}

} // namespace Bowman
