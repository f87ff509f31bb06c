/*
 * Restarts nothing and counts nothing: each event passed on by EventReaction simply calls Play on
 * the particle system found in Awake, and an object without one ignores the event.
 */
#include "environment/PlayParticleOnEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void PlayParticleOnEvent::DescribeContent(TypeBuilder<PlayParticleOnEvent>& t) {
    t.Base<EventReaction>();
}

void PlayParticleOnEvent::Awake() {
    _particleSystem = GetComponent<ParticleSystem>();
}

void PlayParticleOnEvent::OnEvent() {
    if (_particleSystem) _particleSystem->Play();
}

} // namespace Norvane::Game::Environment
