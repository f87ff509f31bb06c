/*
 * Starts a tutorial step the first time the player enters the trigger, then feeds the tutorial
 * system the screen position of a scene point every frame. The stop channel only sets a flag,
 * which the following routine polls to end itself.
 */
#include "tutorial/TutorialStepInvoker.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routines.h"

namespace Norvane::Game::Tutorial {

void TutorialStepInvoker::DescribeContent(Platform::TypeBuilder<TutorialStepInvoker>& t) {
    t.Field("_tutorialStartEvent", &TutorialStepInvoker::_tutorialStartEvent);
    t.Field("_tutorialStopEvent", &TutorialStepInvoker::_tutorialStopEvent);
    t.Field("_position", &TutorialStepInvoker::_position);
    t.Field("_tutorialSystem", &TutorialStepInvoker::_tutorialSystem);
}

void TutorialStepInvoker::Awake() {
    _camera = Platform::Ref<Platform::Camera>(Platform::Camera::main());
}

void TutorialStepInvoker::OnDisable() {
    if (_tutorialStopEvent)
        _tutorialStopEvent->Unsubscribe(Action<>::Of<&TutorialStepInvoker::OnTutorialEnd>(this));
}

void TutorialStepInvoker::OnTriggerEnter(Platform::Collider& other) {
    // One entry is enough: the flag is not cleared here, so later entries do nothing.
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    _triggered = true;
    // Listening begins before the start channel is raised, so a stop raised in direct answer to
    // the start is still noticed.
    if (_tutorialStopEvent)
        _tutorialStopEvent->Subscribe(Action<>::Of<&TutorialStepInvoker::OnTutorialEnd>(this));
    _moveTutorial = Platform::Routines::Run(Follow(Platform::Ref<TutorialStepInvoker>(this)));
    // The routine also ends when the object merely goes inactive, not just when it is destroyed.
    _moveTutorial.CancelWith(sceneObject(), Platform::CancelOn::Inactive);
    if (_tutorialStartEvent) _tutorialStartEvent->Invoke();
}

void TutorialStepInvoker::OnTutorialEnd() {
    _tutorialEnded = true;
}

Platform::Routine TutorialStepInvoker::Follow(Platform::Ref<TutorialStepInvoker> self) {
    // The invoker may be gone after any wait, so the routine is static and looks it up again
    // through the Ref each frame instead of keeping `this`.
    while (TutorialStepInvoker* invoker = self.Get()) {
        if (invoker->_tutorialEnded) co_return;
        // A level spawned while the scene wakes may come before the camera.
        if (!invoker->_camera) invoker->_camera = Platform::Ref<Platform::Camera>(Platform::Camera::main());
        Platform::Camera* camera = invoker->_camera.Get();
        if (camera && invoker->_position && invoker->_tutorialSystem)
            invoker->_tutorialSystem->SetPosition(
                camera->WorldToScreenPoint(invoker->_position->transform().position()));
        co_await Platform::NextFrame();
    }
}

} // namespace Norvane::Game::Tutorial
