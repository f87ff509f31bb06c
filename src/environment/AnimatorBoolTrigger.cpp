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
    _triggered = true;
    if (Animator* animator = other.sceneObject().GetComponent<Animator>())
        animator->SetBool(_name, _value);
    else
        Log::Warning("the player's object \"" + other.sceneObject().name() + "\" has no animator",
                     sceneObject().name());
}

} // namespace Norvane::Game::Environment
