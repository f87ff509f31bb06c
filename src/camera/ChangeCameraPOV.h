#pragma once
// A trigger volume that moves the cameras' point of view each time the player enters it,
// optionally at one-off glide speeds that apply to this glide only.
#include "core/Event.h"
#include "core/SharedReference.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class ChangeCameraPOV : public Platform::Component {
    BOWMAN_CONTENT(ChangeCameraPOV);

public:
    void SetTarget();
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    // Content key "_POVReference" (a leading underscore and capital are reserved in C++).
    Platform::Ref<SharedReference> _povReference;
    Platform::Ref<SharedReference> _newTarget;
    Platform::Ref<Systems::Core::Events::Vector2Event> _onCameraChange;
    // Units and degrees per second, used when _changeSpeed is set.
    float _moveSpeed = 0.0f;
    float _rotateSpeed = 0.0f;
    bool _changeSpeed = false;
};

} // namespace Norvane::Game
