/*
 * Starts the fade-out of PlayerRotationController's aim when a collider enters whose own object is
 * tagged Player and carries that controller; other entries are ignored, and nothing is kept
 * between entries.
 */
#include "player/PlayerAttackStopTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerRotationController.h"

namespace Norvane::Game::Player {

void PlayerAttackStopTrigger::DescribeContent(Platform::TypeBuilder<PlayerAttackStopTrigger>&) {}

void PlayerAttackStopTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (auto* rotation = other.sceneObject().GetComponent<PlayerRotationController>())
        rotation->ResetWeight();
}

} // namespace Norvane::Game::Player
