#pragma once
// Starts an encounter's slow motion: the first time the player enters this enemy's trigger
// volume, the slow-motion channel is raised after a delay, unless the enemy died meanwhile.
#include "core/IStoppable.h"
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyTimeScaleController : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(EnemyTimeScaleController);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    void Stop() override { _dead = true; }

private:
    // Kept with the content; the time scale itself is the slow-motion triggers' business.
    Platform::Ref<TimeScalingSystem> _timeScalingSystem;
    Platform::Ref<SharedReference> _timeScaleOrigin;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    float _delay = 0.0f; // seconds of scaled time

    Platform::RoutineHandle _routine;
    bool _started = false;
    bool _dead = false;
};

} // namespace Norvane::Game::Enemy
