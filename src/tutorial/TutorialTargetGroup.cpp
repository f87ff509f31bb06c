/*
 * Points a hint at the living enemies of a group, one at a time, with the action paused until the
 * player touches the screen. Entering the trigger starts the first step after a delay; each touch
 * removes the hint, resumes the action and tries the next enemy, which pauses again. The current
 * index says where the search starts and the target index which enemy is shown. Completing the
 * level sets the variable that keeps the trigger from starting the hints again.
 */
#include "tutorial/TutorialTargetGroup.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

namespace Norvane::Game::Tutorial {

using Systems::Core::Events::SimpleEvent;

void TutorialTargetGroup::DescribeContent(Platform::TypeBuilder<TutorialTargetGroup>& t) {
    t.Field("_onTutorialPause", &TutorialTargetGroup::_onTutorialPause);
    t.Field("_onTutorialResume", &TutorialTargetGroup::_onTutorialResume);
    t.Field("_onTouchDown", &TutorialTargetGroup::_onTouchDown);
    t.Field("_onLevelComplete", &TutorialTargetGroup::_onLevelComplete);
    t.Field("_enemies", &TutorialTargetGroup::_enemies);
    t.Field("_tutorialTemplate", &TutorialTargetGroup::_tutorialTemplate);
    t.Field("_tutorialComplete", &TutorialTargetGroup::_tutorialComplete);
    t.Field("_delay", &TutorialTargetGroup::_delay);
}

void TutorialTargetGroup::Awake() {
    _camera = Platform::Ref<Platform::Camera>(Platform::Camera::main());
}

Platform::Camera* TutorialTargetGroup::MainCamera() {
    // A level spawned while the scene wakes may come before the camera.
    if (!_camera) _camera = Platform::Ref<Platform::Camera>(Platform::Camera::main());
    return _camera.Get();
}

void TutorialTargetGroup::OnEnable() {
    if (_onLevelComplete)
        _onLevelComplete->Subscribe(Action<>::Of<&TutorialTargetGroup::OnLevelComplete>(this));
}

void TutorialTargetGroup::OnDisable() {
    if (_onLevelComplete)
        _onLevelComplete->Unsubscribe(Action<>::Of<&TutorialTargetGroup::OnLevelComplete>(this));
    // A hint may be on show at this moment, with its touch subscription still in place.
    if (_onTouchDown)
        _onTouchDown->Unsubscribe(Action<>::Of<&TutorialTargetGroup::OnTutorialStepComplete>(this));
}

void TutorialTargetGroup::OnTriggerEnter(Platform::Collider& other) {
    if ((_tutorialComplete && _tutorialComplete->Value()) || !other.sceneObject().CompareTag("Player"))
        return;
    _currentStepIndex = 0;
    Platform::Ref<TutorialTargetGroup> self(this);
    // Entering again restarts the delay, so two pending calls can't both start a step.
    _delayRoutine.Kill();
    _delayRoutine = Platform::Routines::CallDelayed(_delay, [self] {
        // The callback holds a Ref and not `this`, as the group may be gone when the delay runs
        // out.
        if (TutorialTargetGroup* group = self.Get()) group->StartTutorialStep();
    });
    _delayRoutine.CancelWith(sceneObject());
}

// Searches from the current index on, skipping dead, destroyed and unset enemies. With the first
// of three dead, a search from 0 gives 1; the touch then moves the index to 2. Returns -1 if none
// is left.
int32_t TutorialTargetGroup::FirstLiving() const {
    for (size_t i = static_cast<size_t>(_currentStepIndex); i < _enemies.size(); ++i)
        if (const auto& enemy = _enemies[i]; enemy && !enemy->IsDead()) return static_cast<int32_t>(i);
    return -1;
}

void TutorialTargetGroup::StartTutorialStep() {
    // Touching away the hint of the last enemy leaves the index at the list's size, which ends the
    // sequence here with the action already resumed.
    if (_currentStepIndex >= static_cast<int32_t>(_enemies.size())) return;
    if (Platform::SceneObject* previous = _currentStepGO.Get()) previous->scene().Destroy(*previous);
    _currentStepGO.Reset();
    // All dead (or gone): nothing left to point at, and nothing must stay paused.
    _targetIndex = FirstLiving();
    if (_targetIndex < 0 || !_tutorialTemplate) return;
    Enemy::EnemyController* target = _enemies[static_cast<size_t>(_targetIndex)].Get();
    _target = Platform::Ref<Platform::SceneObject>(&target->sceneObject());
    Platform::Scene& scene = sceneObject().scene();
    Platform::SceneObject& hint = scene.Instantiate(*_tutorialTemplate, target->transform().position(),
                                                    Platform::Quaternion(1, 0, 0, 0), &transform());
    _currentStepGO = Platform::Ref<Platform::SceneObject>(&hint);
    _moveRoutine = Platform::Routines::Run(Pin(Platform::Ref<TutorialTargetGroup>(this)));
    // Tied to the enemy, since there is nothing to follow once its object is gone. The hint itself
    // is left for the touch to remove.
    _moveRoutine.CancelWith(target->sceneObject());
    // Subscribed only once a hint exists, so touches before that don't advance the sequence.
    if (_onTouchDown)
        _onTouchDown->Subscribe(Action<>::Of<&TutorialTargetGroup::OnTutorialStepComplete>(this));
    Raise(_onTutorialPause);
}

void TutorialTargetGroup::OnTutorialStepComplete() {
    // StartTutorialStep subscribes again for each hint, so the old subscription has to go first.
    if (_onTouchDown)
        _onTouchDown->Unsubscribe(Action<>::Of<&TutorialTargetGroup::OnTutorialStepComplete>(this));
    if (Platform::SceneObject* hint = _currentStepGO.Get()) hint->scene().Destroy(*hint);
    _currentStepGO.Reset();
    // Past the enemy the hint showed: the touch's arrow is still on its way to it.
    _currentStepIndex = _targetIndex + 1;
    // Stops the routine for the old hint before the next step replaces the handle.
    _moveRoutine.Kill();
    // Must come before the next step starts: that step raises its own pause, which a later resume
    // would undo.
    Raise(_onTutorialResume);
    StartTutorialStep();
}

void TutorialTargetGroup::OnLevelComplete() {
    // Within this class only the end of the level sets this, not the last hint, so a player who
    // leaves the level unfinished can be shown the hints again.
    if (_tutorialComplete) _tutorialComplete->SetValue(true);
}

// Keeps the hint's first child over the enemy on screen, looking up the group, hint and camera
// anew each frame because any of them may vanish between frames. A frame with something missing is
// skipped and the loop goes on.
Platform::Routine TutorialTargetGroup::Pin(Platform::Ref<TutorialTargetGroup> self) {
    while (TutorialTargetGroup* group = self.Get()) {
        Platform::SceneObject* hint = group->_currentStepGO.Get();
        Platform::Transform* pointer = hint ? hint->transform().GetChild(0) : nullptr;
        Platform::Camera* camera = group->MainCamera();
        if (pointer && camera && group->_target) {
            const Platform::Vector3 screen =
                camera->WorldToScreenPoint(group->_target->transform().position());
            // Only x and y follow the enemy; the pointer keeps its own depth.
            pointer->SetPosition({screen.x, screen.y, pointer->position().z});
        }
        co_await Platform::NextFrame();
    }
}

void TutorialTargetGroup::Raise(const Platform::Ref<SimpleEvent>& channel) {
    if (SimpleEvent* c = channel.Get()) c->Invoke();
}

} // namespace Norvane::Game::Tutorial
