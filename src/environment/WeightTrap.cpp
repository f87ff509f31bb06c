/*
 * Drops a weight when an arrow hits the trap and reports the landing. A collision leads to
 * Activate, which tweens the weight relative to its current place; the tween's completion calls
 * Landed for sound and camera impulse. Activate is public, so a drop can also be started without
 * an arrow.
 */
#include "environment/WeightTrap.h"

// VeskAudioData's inline members need the system's full type.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/Log.h"
#include "platform/cameras/ImpulseSource.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Environment {

using namespace Platform;
using Systems::Utility::Log;

void WeightTrap::DescribeContent(TypeBuilder<WeightTrap>& t) {
    t.Field("_audio", &WeightTrap::_audio);
    t.Field("_weight", &WeightTrap::_weight);
    t.Field("_distance", &WeightTrap::_distance);
    t.Field("_speed", &WeightTrap::_speed);
}

void WeightTrap::Awake() {
    _impulseSource = GetComponent<ImpulseSource>();
}

void WeightTrap::OnCollisionEnter(const Collision& collision) {
    const SceneObject* other = collision.sceneObject();
    // A collision may come without a scene object, hence the null check before the tag.
    if (other && other->CompareTag("Arrow")) Activate();
}

void WeightTrap::Activate() {
    SceneObject* weight = _weight.Get();
    if (!weight) {
        Log::Warning("no weight to drop", sceneObject().name());
        return;
    }
    // The weight's own axes set the direction, not the trap's. At the defaults, 2 m at 8 m/s takes
    // 0.25 s.
    Transform& t = weight->transform();
    // No record of earlier drops: each starts from wherever the weight is by then.
    Tweens::Move(t, -t.forward() * _distance, _speed)
        .SetRelative()
        .SetSpeedBased()
        .OnComplete([self = Ref<WeightTrap>(this)] {
            // The trap may be destroyed while the weight is still falling; the reference then
            // yields null and the landing is silent.
            if (WeightTrap* trap = self.Get()) trap->Landed();
        });
}

void WeightTrap::Landed() {
    if (_audio) _audio->Play();
    if (_impulseSource) _impulseSource->GenerateImpulse();
}

} // namespace Norvane::Game::Environment
