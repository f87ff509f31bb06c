/*
 * Pauses both the movement and the animation of the first object tagged Player that enters the
 * volume, so that the two halt together.
 */
#include "player/PlayerStopTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerMovement.h"

namespace Norvane::Game::Player {

void PlayerStopTrigger::DescribeContent(Platform::TypeBuilder<PlayerStopTrigger>&) {}

void PlayerStopTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    // Set before the components are looked up, so a Player object with neither of them still uses
    // the trigger up.
    _triggered = true;
    if (PlayerMovement* movement = other.sceneObject().GetComponent<PlayerMovement>()) movement->PauseMove();
    if (auto* animation = other.sceneObject().GetComponent<PlayerAnimationController>())
        animation->PauseMove();
}

} // namespace Norvane::Game::Player
