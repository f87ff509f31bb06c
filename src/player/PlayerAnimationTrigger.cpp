/*
 * Plays one animation on the first object tagged Player that enters the volume, and stops the
 * audio controller on that object.
 */
#include "player/PlayerAnimationTrigger.h"

#include "platform/animation/Animator.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerAudioController.h"

namespace Norvane::Game::Player {

void PlayerAnimationTrigger::DescribeContent(Platform::TypeBuilder<PlayerAnimationTrigger>& t) {
    t.Field("_animation", &PlayerAnimationTrigger::_animation);
}

void PlayerAnimationTrigger::OnTriggerEnter(Platform::Collider& other) {
    Platform::SceneObject& player = other.sceneObject();
    if (_played || !player.CompareTag("Player")) return;
    // Set before the lookups, so the first entry uses up the trigger even if no animator or audio
    // controller is found, and a second collider of the player does not replay the animation.
    _played = true;
    // The bowman's animator sits on his model, below the object that carries the tag.
    if (auto* animator = player.GetComponentInChildren<Platform::Animator>()) animator->Play(_animation);
    if (auto* audio = player.GetComponent<PlayerAudioController>()) audio->Stop();
}

} // namespace Norvane::Game::Player
