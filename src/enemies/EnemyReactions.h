#pragma once
// Small reactions of an enemy to the game around it: an alarmed pose when a heist alarm sounds,
// an outline while the player is near, and a random blend-shape variation of its look.
#include "core/IStoppable.h"
#include "core/SimpleEvent.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/ContentType.h"
#include "platform/effects/Outline.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class AlarmedEnemy : public Platform::Component {
    BOWMAN_CONTENT(AlarmedEnemy);

public:
    static const int Alarmed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAlarm();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAlarmStarted;
    float _delay = 0.0f; // seconds of scaled time
    Platform::Ref<Platform::Animator> _animator;
};

class EnemyOutlineController : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(EnemyOutlineController);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
    void Stop() override;

private:
    Platform::Ref<Platform::Outline> _outline;
};

class BlendShapeRandomValue : public Platform::Component {
    BOWMAN_CONTENT(BlendShapeRandomValue);

public:
    // The whole number drawn from [lower, upper), both ends truncated; the lower end when the
    // range is empty.
    static int Draw(Platform::Vector2 interval);

    void Awake() override;
    void Start() override;

private:
    int _index = 0;
    Platform::Vector2 _interval{0.0f, 100.0f};
    Platform::Ref<Platform::SkinnedMeshRenderer> _skinnedMeshRenderer;
};

} // namespace Norvane::Game::Enemy
