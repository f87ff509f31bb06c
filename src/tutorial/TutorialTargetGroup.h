#pragma once
// A trigger volume over a group of enemies: on the first level it points a hint at each live
// enemy in turn, pausing the action until the player touches the screen.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "enemies/EnemyController.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Camera;
}

namespace Norvane::Game::Tutorial {

class TutorialTargetGroup : public Platform::Component {
    BOWMAN_CONTENT(TutorialTargetGroup);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    Platform::SceneObject* currentStepGO() const { return _currentStepGO.Get(); }
    // The enemy the shown hint points at; null while no hint is shown.
    Enemy::EnemyController* hintedEnemy() const {
        return _currentStepGO && _targetIndex >= 0 ? _enemies[static_cast<size_t>(_targetIndex)].Get()
                                                   : nullptr;
    }
    const std::vector<Platform::Ref<Enemy::EnemyController>>& enemies() const { return _enemies; }
    // The enemies before this index have had their hint.
    int32_t currentStepIndex() const { return _currentStepIndex; }
    bool complete() const { return _tutorialComplete && _tutorialComplete->Value(); }

private:
    void StartTutorialStep();
    void OnTutorialStepComplete();
    void OnLevelComplete();
    // The index of the first live enemy from the current index on; -1 when none is left.
    int32_t FirstLiving() const;
    Platform::Camera* MainCamera();
    static Platform::Routine Pin(Platform::Ref<TutorialTargetGroup> self);
    static void Raise(const Platform::Ref<Systems::Core::Events::SimpleEvent>& channel);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialPause;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialResume;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTouchDown;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelComplete;
    std::vector<Platform::Ref<Enemy::EnemyController>> _enemies;
    // The hint; its first child is placed on screen over the enemy.
    Platform::Ref<Platform::SceneObject> _tutorialTemplate;
    Platform::Ref<Systems::Core::ReactiveVariables::BoolVariable> _tutorialComplete;
    // Seconds of game time from entering to the first hint.
    float _delay = 0.0f;

    int32_t _currentStepIndex = 0;
    // The enemy the current hint points at.
    int32_t _targetIndex = -1;
    Platform::Ref<Platform::SceneObject> _currentStepGO;
    Platform::Ref<Platform::Camera> _camera;
    Platform::RoutineHandle _moveRoutine;
    Platform::RoutineHandle _delayRoutine;
    Platform::Ref<Platform::SceneObject> _target;
    bool _listening = false;
};

} // namespace Norvane::Game::Tutorial
