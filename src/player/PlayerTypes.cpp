#include "player/PlayerTypes.h"

#include "platform/content/TypeRegistry.h"
#include "player/Arrow.h"
#include "player/CustomInput.h"
#include "player/InputArea.h"
#include "player/PlayerAttack.h"
#include "player/PlayerAttackStopTrigger.h"
#include "player/PlayerMovement.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerStopTrigger.h"

namespace Bowman {

void RegisterPlayerTypes() {
    using namespace Norvane::Game::Player;
    using Platform::TypeRegistry;
    TypeRegistry::Register<Arrow>("Arrow");
    TypeRegistry::Register<CustomInput>("CustomInput");
    TypeRegistry::Register<InputArea>("InputArea");
    TypeRegistry::Register<PlayerAttack>("PlayerAttack");
    TypeRegistry::Register<PlayerAttackStopTrigger>("PlayerAttackStopTrigger");
    TypeRegistry::Register<PlayerMovement>("PlayerMovement");
    TypeRegistry::Register<PlayerRotationController>("PlayerRotationController");
    TypeRegistry::Register<PlayerStopTrigger>("PlayerStopTrigger");
}

} // namespace Bowman
