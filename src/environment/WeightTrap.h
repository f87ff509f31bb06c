#pragma once
// A hanging weight's trap: every arrow that strikes it sends the weight down another
// `_distance` along the weight's back, at `_speed`, and the landing thuds and shakes the camera.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class ImpulseSource;
}

class VeskAudioData;

namespace Norvane::Game::Environment {

class WeightTrap : public Platform::Component {
    BOWMAN_CONTENT(WeightTrap);

public:
    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

    void Activate();
    // The weight that falls; null when the content names none.
    const Platform::SceneObject* weight() const { return _weight.Get(); }

private:
    void Landed();

    Platform::Ref<VeskAudioData> _audio;
    Platform::Ref<Platform::SceneObject> _weight;
    // Metres the weight travels per activation, at `_speed` metres per second of scaled time.
    float _distance = 2.0f;
    float _speed = 8.0f;

    Platform::Ref<Platform::ImpulseSource> _impulseSource;
};

} // namespace Norvane::Game::Environment
