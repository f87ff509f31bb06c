#pragma once
// Make the brain's active virtual camera stop following: on a channel it lets go of its follow
// target but keeps looking at its look-at target; on the player entering a trigger volume it
// lets go of both and freezes where it is. Neither touches the follow camera.
#include "core/LensBrainReference.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class CameraStopOnEvent : public Platform::Component {
    BOWMAN_CONTENT(CameraStopOnEvent);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Stop();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
    Platform::Ref<LensBrainReference> _lensBrain;
};

class CameraStopTrigger : public Platform::Component {
    BOWMAN_CONTENT(CameraStopTrigger);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<LensBrainReference> _brain;
};

} // namespace Norvane::Game
