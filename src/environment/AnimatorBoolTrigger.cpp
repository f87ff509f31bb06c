/*
 * Waits for a collider tagged Player to enter, then sets one named bool on the first animator
 * found on or below that collider's object. Both the name and the value come from content.
 */
#include "environment/AnimatorBoolTrigger.h"

#include "core/Log.h"
#include "platform/animation/Animator.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;
using Systems::Utility::Log;

void AnimatorBoolTrigger::DescribeContent(TypeBuilder<AnimatorBoolTrigger>& t) {
    t.Field("_name", &AnimatorBoolTrigger::_name);
    t.Field("_value", &AnimatorBoolTrigger::_value);
}

void AnimatorBoolTrigger::OnTriggerEnter(Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    // Latched before the animator is looked up, so an entry that finds none uses up the trigger
    // too and warns just once.
    _triggered = true;
    // The bowman's animator sits on his model, a child of the object his collider is on.
    if (Animator* animator = other.sceneObject().GetComponentInChildren<Animator>(true))
        animator->SetBool(_name, _value);
    else
        Log::Warning("the player's object \"" + other.sceneObject().name() + "\" has no animator",
                     sceneObject().name());
}

} // namespace Norvane::Game::Environment
