#pragma once
// A barrel that blows up when shot, struck by the player or hit hard enough, and hands the blast
// to every IExplodable within its radius. It is set off only by contact, never by another
// barrel's blast.
#include "platform/content/ContentType.h"
#include "platform/content/TextAsset.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace Platform {
class ImpulseSource;
class MeshRenderer;
} // namespace Platform

class VeskAudioData;

namespace Norvane::Game::Environment {

class ExplosiveBarrel : public Platform::Component {
    BOWMAN_CONTENT(ExplosiveBarrel);

public:
    // Relative speed, metres per second, from which a contact that is neither an arrow nor the
    // player sets the barrel off.
    static constexpr float TRIGGER_SPEED = 1.0f;

    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

    // Once; later calls do nothing. The blast follows at the next routine update.
    void Explode();
    bool exploded() const { return _exploded; }
    // How far the blast reaches, in metres.
    float radius() const { return _radius; }

private:
    void Blast();

    Platform::Ref<VeskAudioData> _explosionAudio;
    Platform::Ref<VeskAudioData> _boomBabyAudio;
    Platform::Ref<Platform::ParticleSystem> _explosionParticles;
    Platform::Ref<Platform::TextAsset> _softAHAPFile;
    Platform::Ref<Platform::WaveFormAsset> _softWaveFormAsset;
    Platform::Ref<Platform::RumbleWaveFormAsset> _softRumbleWaveFormAsset;
    // Metres.
    float _radius = 3.0f;
    Platform::LayerMask _layerMask = Platform::LayerMask::Everything();
    bool _exploded = false;

    Platform::Ref<Platform::Collider> _collider;
    Platform::Ref<Platform::MeshRenderer> _meshRenderer;
    Platform::Ref<Platform::ImpulseSource> _impulseSource;
};

} // namespace Norvane::Game::Environment
