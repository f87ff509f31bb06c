#pragma once
// The parachute the bowman lands with: it opens a while after its launch channel and is left
// behind, where it hangs, on its detach channel.
#include "core/SimpleEvent.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Player {

class PlayerParachute : public Platform::Component {
    BOWMAN_CONTENT(PlayerParachute);

public:
    void OnEnable() override;
    void OnDisable() override;

    void StartAnim();
    void DetachParachute();

private:
    Platform::Ref<Platform::Animator> _parachuteAnimator;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onParachuteLaunch;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onParachuteDetached;
    float _delay = 0.0f; // seconds of game time

    Platform::RoutineHandle _launch;
};

} // namespace Norvane::Game::Player
