#pragma once
// A trigger volume that asks for other camera glide speeds each time the player enters it.
#include "core/Event.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class CameraSpeedTrigger : public Platform::Component {
    BOWMAN_CONTENT(CameraSpeedTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    // Units and degrees per second; (-1, -1) asks for the defaults.
    Platform::Vector2 _value{-1.0f, -1.0f};
    Platform::Ref<Systems::Core::Events::Vector2Event> _onCameraSpeedChange;
};

} // namespace Norvane::Game
