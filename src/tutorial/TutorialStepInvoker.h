#pragma once
// A trigger volume that starts a tutorial step when the player walks in, and keeps the step's
// hint on a point of the scene until the step ends.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "tutorial/TutorialSystem.h"

namespace Platform {
class Camera;
}

namespace Norvane::Game::Tutorial {

class TutorialStepInvoker : public Platform::Component {
    BOWMAN_CONTENT(TutorialStepInvoker);

public:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    bool triggered() const { return _triggered; }
    bool tutorialEnded() const { return _tutorialEnded; }
    // The scene point the step's hint is pinned to.
    Platform::SceneObject* pinned() const { return _position.Get(); }
    TutorialSystem* tutorialSystem() const { return _tutorialSystem.Get(); }

private:
    void OnTutorialEnd();
    static Platform::Routine Follow(Platform::Ref<TutorialStepInvoker> self);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _tutorialStartEvent;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _tutorialStopEvent;
    // The scene point the hint stays on (its object's transform).
    Platform::Ref<Platform::SceneObject> _position;
    Platform::Ref<TutorialSystem> _tutorialSystem;

    bool _triggered = false;
    bool _tutorialEnded = false;
    Platform::RoutineHandle _moveTutorial;
    Platform::Ref<Platform::Camera> _camera;
};

} // namespace Norvane::Game::Tutorial
