/*
 * Relays the tutorial's pause and resume channels to the pausable components that sit on the same
 * object. The list is gathered once on waking and reused for each raise, while the channel
 * subscriptions last only as long as the component is enabled.
 */
#include "tutorial/TutorialPauseHandler.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Tutorial {

void TutorialPauseHandler::DescribeContent(Platform::TypeBuilder<TutorialPauseHandler>& t) {
    t.Field("_onTutorialPause", &TutorialPauseHandler::_onTutorialPause);
    t.Field("_onTutorialResume", &TutorialPauseHandler::_onTutorialResume);
}

void TutorialPauseHandler::Awake() {
    // The cast finds components that also implement IPauseable. One added to the object after this
    // runs is not in the list and won't be paused.
    for (const auto& c : sceneObject().components())
        if (auto* pauseable = dynamic_cast<IPauseable*>(c.get()))
            _pauseComponents.emplace_back(Platform::Ref<Platform::Component>(c.get()), pauseable);
}

void TutorialPauseHandler::OnEnable() {
    if (_onTutorialPause)
        _onTutorialPause->Subscribe(Action<>::Of<&TutorialPauseHandler::PauseComponents>(this));
    if (_onTutorialResume)
        _onTutorialResume->Subscribe(Action<>::Of<&TutorialPauseHandler::ResumeComponents>(this));
}

void TutorialPauseHandler::OnDisable() {
    if (_onTutorialPause)
        _onTutorialPause->Unsubscribe(Action<>::Of<&TutorialPauseHandler::PauseComponents>(this));
    if (_onTutorialResume)
        _onTutorialResume->Unsubscribe(Action<>::Of<&TutorialPauseHandler::ResumeComponents>(this));
}

void TutorialPauseHandler::PauseComponents() {
    for (auto& [component, pauseable] : _pauseComponents)
        if (component) pauseable->Pause();
}

void TutorialPauseHandler::ResumeComponents() {
    for (auto& [component, pauseable] : _pauseComponents)
        if (component) pauseable->Resume();
}

} // namespace Norvane::Game::Tutorial
