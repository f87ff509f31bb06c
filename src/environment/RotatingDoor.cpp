#include "environment/RotatingDoor.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void RotatingDoor::DescribeContent(TypeBuilder<RotatingDoor>& t) {
    t.Field("_finalValue", &RotatingDoor::_finalValue);
    t.Field("_speed", &RotatingDoor::_speed);
}

void RotatingDoor::OnTriggerEnter(Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    _triggered = true;
    // Real time: the door opens at its pace even while the encounter slows the world.
    Tweens::LocalRotate(transform(), _finalValue, _speed).SetSpeedBased().SetUpdate(true);
}

} // namespace Norvane::Game::Environment
