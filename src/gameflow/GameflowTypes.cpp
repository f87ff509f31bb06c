/*
 * Enters the gameflow content types into the type registry in a single call, each under an
 * explicit name.
 */
#include "gameflow/GameflowTypes.h"

#include "gameflow/ComboSystem.h"
#include "gameflow/CurrencyController.h"
#include "gameflow/GravityController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelHandler.h"
#include "gameflow/PlayerEventTrigger.h"
#include "gameflow/SetParentOnAwake.h"
#include "gameflow/SlowMotionTrigger.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

// The names are plain strings, independent of the C++ identifiers, so renaming a class does not
// rename its entry.
void RegisterGameflowTypes() {
    using Platform::TypeRegistry;
    // The nested message types carry their owner's name as a prefix. Both derived messages get
    // entries of their own beside the base they describe themselves with.
    TypeRegistry::Register<Norvane::Game::ComboSystem::Message>("ComboSystem.Message");
    TypeRegistry::Register<Norvane::Game::ComboSystem::ComboMessage>("ComboSystem.ComboMessage");
    TypeRegistry::Register<Norvane::Game::ComboSystem::NonComboMessage>("ComboSystem.NonComboMessage");
    TypeRegistry::Register<Norvane::Game::ComboSystem>("ComboSystem");
    TypeRegistry::Register<Norvane::Game::CurrencyController>("CurrencyController");
    TypeRegistry::Register<Norvane::Game::GravityController>("GravityController");
    // Written without the Norvane::Game prefix because Level is declared outside that namespace.
    TypeRegistry::Register<Level>("Level");
    TypeRegistry::Register<Norvane::Game::LevelHandler>("LevelHandler");
    TypeRegistry::Register<Norvane::Game::PlayerEventTrigger>("PlayerEventTrigger");
    TypeRegistry::Register<Norvane::Game::SetParentOnAwake>("SetParentOnAwake");
    TypeRegistry::Register<Norvane::Game::SlowMotionTrigger>("SlowMotionTrigger");
    TypeRegistry::Register<Norvane::Game::TimeScalingSystem>("TimeScalingSystem");
}

} // namespace Bowman
