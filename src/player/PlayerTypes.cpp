/*
 * Registers the component classes of the player code with the type registry, each under a string
 * name. The strings match the class names without their namespace. The includes are needed because
 * Register is instantiated with each class itself.
 */
#include "player/PlayerTypes.h"

#include "platform/content/TypeRegistry.h"
#include "player/Arrow.h"
#include "player/CustomInput.h"
#include "player/InputArea.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerAnimationTrigger.h"
#include "player/PlayerAttack.h"
#include "player/PlayerAttackStopTrigger.h"
#include "player/PlayerAudioController.h"
#include "player/PlayerDamageHandler.h"
#include "player/PlayerMovement.h"
#include "player/PlayerParachute.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerStopTrigger.h"
#include "player/PlayerVibrationsController.h"

namespace Bowman {

// A new component of this folder needs both its include above and a line here to be registered.
void RegisterPlayerTypes() {
    using namespace Norvane::Game::Player;
    using Platform::TypeRegistry;
    // The name is a plain string apart from the C++ identifier, so renaming a class leaves its
    // registered name as it was until the string is edited too.
    TypeRegistry::Register<Arrow>("Arrow");
    TypeRegistry::Register<CustomInput>("CustomInput");
    TypeRegistry::Register<InputArea>("InputArea");
    TypeRegistry::Register<PlayerAnimationController>("PlayerAnimationController");
    TypeRegistry::Register<PlayerAnimationTrigger>("PlayerAnimationTrigger");
    TypeRegistry::Register<PlayerAttack>("PlayerAttack");
    TypeRegistry::Register<PlayerAttackStopTrigger>("PlayerAttackStopTrigger");
    TypeRegistry::Register<PlayerAudioController>("PlayerAudioController");
    TypeRegistry::Register<PlayerDamageHandler>("PlayerDamageHandler");
    TypeRegistry::Register<PlayerMovement>("PlayerMovement");
    TypeRegistry::Register<PlayerParachute>("PlayerParachute");
    TypeRegistry::Register<PlayerRotationController>("PlayerRotationController");
    TypeRegistry::Register<PlayerStopTrigger>("PlayerStopTrigger");
    TypeRegistry::Register<PlayerVibrationsController>("PlayerVibrationsController");
}

} // namespace Bowman
