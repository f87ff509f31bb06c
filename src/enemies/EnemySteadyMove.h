#pragma once
// An enemy that creeps on without end once the player comes near: one unit per loop, each loop
// going on from where the last ended, on scaled time. In slow motion the move takes its own
// speed factor on top of the time scale, so a level can keep it at pace or slow it further.
#include "core/IStoppable.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Enemy {

class EnemySteadyMove : public Platform::Component, public IStoppable {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void Stop() override;

    const Platform::Tween& move() const { return _moveTween; }

protected:
    // The world direction of one loop, read when the move starts.
    virtual Platform::Vector3 Step() const = 0;
    virtual float ModifierDelay() const { return 0.0f; }

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionModifier;
    float _delay = 0.0f; // seconds of scaled time
    float _speed = 1.0f; // units per second

private:
    void OnSlowMotionStart();
    void OnSlowMotionEnd();
    void ApplyModifier();

    Platform::Tween _moveTween;
    Platform::RoutineHandle _modifierCall;
    bool _isDead = false;
};

class EnemyForwardMove : public EnemySteadyMove {
    BOWMAN_CONTENT(EnemyForwardMove);

protected:
    Platform::Vector3 Step() const override;
    float ModifierDelay() const override { return _slowMotionDelay; }

private:
    float _slowMotionDelay = 0.0f; // seconds of scaled time after slow motion starts
};

class EnemyDownMove : public EnemySteadyMove {
    BOWMAN_CONTENT(EnemyDownMove);

protected:
    Platform::Vector3 Step() const override;
};

} // namespace Norvane::Game::Enemy
