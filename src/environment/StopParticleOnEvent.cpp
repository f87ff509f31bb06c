/*
 * Calls Stop on the particle system found in Awake for each event passed on by EventReaction; an
 * object without a particle system ignores the event.
 */
#include "environment/StopParticleOnEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void StopParticleOnEvent::DescribeContent(TypeBuilder<StopParticleOnEvent>& t) {
    t.Base<EventReaction>();
}

void StopParticleOnEvent::Awake() {
    _particleSystem = GetComponent<ParticleSystem>();
}

void StopParticleOnEvent::OnEvent() {
    if (_particleSystem) _particleSystem->Stop();
}

} // namespace Norvane::Game::Environment
