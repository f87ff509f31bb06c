#include "player/PlayerStopTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerMovement.h"

namespace Norvane::Game::Player {

void PlayerStopTrigger::DescribeContent(Platform::TypeBuilder<PlayerStopTrigger>&) {}

void PlayerStopTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    _triggered = true;
    // The player's animation halts with the walk once it has its own controller.
    if (PlayerMovement* movement = other.sceneObject().GetComponent<PlayerMovement>()) movement->PauseMove();
}

} // namespace Norvane::Game::Player
