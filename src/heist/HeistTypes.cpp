/*
 * Enters the eight component classes of heist/ in the type registry, each under its class name
 * without the namespace. A new component needs both its header included above and a line in
 * RegisterHeistTypes.
 */
#include "heist/HeistTypes.h"

#include "heist/AlarmController.h"
#include "heist/HeistController.h"
#include "heist/ItemPickUpController.h"
#include "heist/PlayerHeistController.h"
#include "heist/VaultController.h"
#include "heist/VaultKey.h"
#include "heist/VaultPinHandController.h"
#include "heist/VaultPinHandler.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterHeistTypes() {
    using Platform::TypeRegistry;
    // The name is a literal of its own, so renaming a class leaves the registered name as it was
    // until the string is changed too.
    TypeRegistry::Register<Norvane::Game::AlarmController>("AlarmController");
    TypeRegistry::Register<Norvane::Game::HeistController>("HeistController");
    TypeRegistry::Register<Norvane::Game::ItemPickUpController>("ItemPickUpController");
    TypeRegistry::Register<Norvane::Game::PlayerHeistController>("PlayerHeistController");
    TypeRegistry::Register<Norvane::Game::VaultController>("VaultController");
    TypeRegistry::Register<Norvane::Game::VaultKey>("VaultKey");
    TypeRegistry::Register<Norvane::Game::VaultPinHandController>("VaultPinHandController");
    TypeRegistry::Register<Norvane::Game::VaultPinHandler>("VaultPinHandler");
}

} // namespace Bowman
