#include "environment/ExplosiveBarrel.h"

// VeskAudioData's inline members need the system's full type.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/IExplodable.h"
#include "platform/cameras/ImpulseSource.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>
#include <vector>

namespace Norvane::Game::Environment {

using namespace Platform;

void ExplosiveBarrel::DescribeContent(TypeBuilder<ExplosiveBarrel>& t) {
    t.Field("_explosionAudio", &ExplosiveBarrel::_explosionAudio);
    t.Field("_boomBabyAudio", &ExplosiveBarrel::_boomBabyAudio);
    t.Field("_explosionParticles", &ExplosiveBarrel::_explosionParticles);
    t.Field("_softAHAPFile", &ExplosiveBarrel::_softAHAPFile);
    t.Field("_softWaveFormAsset", &ExplosiveBarrel::_softWaveFormAsset);
    t.Field("_softRumbleWaveFormAsset", &ExplosiveBarrel::_softRumbleWaveFormAsset);
    t.Field("_radius", &ExplosiveBarrel::_radius);
    t.Field("_layerMask", &ExplosiveBarrel::_layerMask);
}

void ExplosiveBarrel::Awake() {
    _collider = GetComponent<Collider>();
    _meshRenderer = GetComponent<MeshRenderer>();
    _impulseSource = GetComponent<ImpulseSource>();
}

void ExplosiveBarrel::OnCollisionEnter(const Collision& collision) {
    if (_exploded) return;
    const SceneObject* other = collision.sceneObject();
    const bool always = other && (other->CompareTag("Arrow") || other->CompareTag("Player"));
    if (!always && glm::length(collision.relativeVelocity) < TRIGGER_SPEED) return;
    Explode();
}

void ExplosiveBarrel::Explode() {
    if (_exploded) return;
    _exploded = true;
    // The barrel vanishes; its object stays for the fire, smoke and sound.
    if (_collider) _collider->SetEnabled(false);
    if (_meshRenderer) _meshRenderer->SetEnabled(false);
    if (_explosionParticles) _explosionParticles->Play();
    if (_explosionAudio) _explosionAudio->Play();
    Haptics::Pattern(HapticPattern::FromAssets(_softAHAPFile.Get(), _softWaveFormAsset.Get(),
                                               _softRumbleWaveFormAsset.Get()));
    if (_impulseSource) _impulseSource->GenerateImpulse();
    if (_boomBabyAudio) _boomBabyAudio->Play();
    // At the next routine update: the victims react outside the contact callbacks that set the
    // barrel off, once the rest of this step's contacts are delivered.
    Routines::CallDelayed(0.0f, [self = Ref<ExplosiveBarrel>(this)] {
        if (ExplosiveBarrel* barrel = self.Get()) barrel->Blast();
    });
}

void ExplosiveBarrel::Blast() {
    // Victims are chosen before any is told: a shield that breaks and re-arms its enemy's
    // damage handler must not get that enemy killed by the same blast.
    std::vector<Ref<Component>> victims;
    for (const Ref<Collider>& hit : Physics::OverlapSphere(transform().position(), _radius, _layerMask,
                                                           QueryTriggerInteraction::Ignore)) {
        const Collider* collider = hit.Get();
        if (!collider) continue;
        for (const auto& c : collider->sceneObject().components())
            if (dynamic_cast<IExplodable*>(c.get())) {
                if (c->enabled()) victims.emplace_back(c.get());
                break;
            }
    }
    const Ref<ExplosiveBarrel> self(this);
    for (const Ref<Component>& victim : victims) {
        // A victim's reaction may destroy a later one, or the barrel itself.
        if (!self) return;
        if (Component* c = victim.Get()) dynamic_cast<IExplodable&>(*c).Explode(transform());
    }
}

} // namespace Norvane::Game::Environment
