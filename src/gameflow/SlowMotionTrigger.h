#pragma once
// A trigger volume in a level that slows time while the player is inside it.
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class SlowMotionTrigger : public Platform::Component {
    BOWMAN_CONTENT(SlowMotionTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    Platform::Ref<TimeScalingSystem> _timeScalingSystem;
    // Time scale inside the volume.
    float _value = 0.2f;
    // Seconds to reach _value, and to return to normal speed on leaving.
    float _transitionDuration = 0.0f;
    float _resetDuration = 0.5f;
};

} // namespace Norvane::Game
