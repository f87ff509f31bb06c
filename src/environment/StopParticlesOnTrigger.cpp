/*
 * Empties and halts a particle system whenever the player enters the trigger; no flag is kept, so
 * every entry does it again.
 */
#include "environment/StopParticlesOnTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void StopParticlesOnTrigger::DescribeContent(TypeBuilder<StopParticlesOnTrigger>&) {}

void StopParticlesOnTrigger::Awake() {
    _particlesSystem = GetComponent<ParticleSystem>();
}

void StopParticlesOnTrigger::OnTriggerEnter(Collider& other) {
    if (!_particlesSystem || !other.sceneObject().CompareTag("Player")) return;
    // Clear removes the particles already in the air, which Stop alone would leave to finish.
    _particlesSystem->Clear();
    _particlesSystem->Stop();
}

} // namespace Norvane::Game::Environment
