/*
 * Makes TargetGroup known to the type registry under the name "TargetGroup".
 */
#include "gameflow/EncounterTypes.h"

#include "gameflow/TargetGroup.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterEncounterTypes() {
    Platform::TypeRegistry::Register<Norvane::Game::Enemy::TargetGroup>("TargetGroup");
}

} // namespace Bowman
