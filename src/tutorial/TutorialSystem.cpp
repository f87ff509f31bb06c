/*
 * Runs the tutorial steps one after another, driven by channels. The load channel resets the index
 * and arms the first step; a step listens to its start channel, then swaps that for its stop
 * channel, whose raise removes the hint and arms the next step. An index equal to the number of
 * steps means the sequence is over. The hint position is shared by all steps and outlives each
 * hint.
 */
#include "tutorial/TutorialSystem.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace Norvane::Game::Tutorial {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void TutorialStep::DescribeContent(Platform::TypeBuilder<TutorialStep>& t) {
    t.Field("startEvent", &TutorialStep::startEvent);
    t.Field("stopEvent", &TutorialStep::stopEvent);
    // `template` is a C++ keyword, so the member carries an underscore that the content name does
    // not.
    t.Field("template", &TutorialStep::template_);
    t.Field("pauseOnStart", &TutorialStep::pauseOnStart);
}

void TutorialSystem::DescribeContent(Platform::TypeBuilder<TutorialSystem>& t) {
    t.Field("_steps", &TutorialSystem::_steps);
    t.Field("_levelHandler", &TutorialSystem::_levelHandler);
    t.Field("_onTutorialLoad", &TutorialSystem::_onTutorialLoad);
    t.Field("_onTutorialPause", &TutorialSystem::_onTutorialPause);
    t.Field("_onTutorialResume", &TutorialSystem::_onTutorialResume);
}

void TutorialSystem::OnEnable() {
    if (_onTutorialLoad) _onTutorialLoad->Subscribe(Action<>::Of<&TutorialSystem::OnAwake>(this));
}

void TutorialSystem::OnDisable() {
    if (_onTutorialLoad) _onTutorialLoad->Unsubscribe(Action<>::Of<&TutorialSystem::OnAwake>(this));
    Clear();
}

void TutorialSystem::OnAwake() {
    _currentStepIndex = 0;
    _stepShown = false;
    // A load can arrive in the middle of a run, so subscriptions left by the earlier one are
    // dropped before the first step is armed.
    Clear();
    StartTutorial();
}

// Goes through all steps and both handlers instead of relying on the index, which OnAwake has
// already reset by the time it calls this.
void TutorialSystem::Clear() {
    for (const TutorialStep& step : _steps) {
        if (SimpleEvent* start = step.startEvent.Get()) {
            start->Unsubscribe(Action<>::Of<&TutorialSystem::StartStep>(this));
            start->Unsubscribe(Action<>::Of<&TutorialSystem::NextStep>(this));
        }
        if (SimpleEvent* stop = step.stopEvent.Get()) {
            stop->Unsubscribe(Action<>::Of<&TutorialSystem::StartStep>(this));
            stop->Unsubscribe(Action<>::Of<&TutorialSystem::NextStep>(this));
        }
    }
}

void TutorialSystem::StartTutorial() {
    // After the last step the index is past the end, for example 2 with two steps, and nothing
    // more is armed.
    if (_currentStepIndex < 0 || static_cast<size_t>(_currentStepIndex) >= _steps.size()) return;
    if (SimpleEvent* start = _steps[static_cast<size_t>(_currentStepIndex)].startEvent.Get())
        start->Subscribe(Action<>::Of<&TutorialSystem::StartStep>(this));
    else
        Log::Error("tutorial step " + std::to_string(_currentStepIndex) + " has no start channel", name());
}

void TutorialSystem::StartStep() {
    const TutorialStep& step = _steps[static_cast<size_t>(_currentStepIndex)];
    // Set before the pause is raised, so that pausing() already answers true to a listener that
    // asks.
    _stepShown = true;
    if (step.pauseOnStart) Raise(_onTutorialPause);
    Platform::Transform* parent = _levelHandler ? _levelHandler->GetLevelParent() : nullptr;
    if (step.template_ && Platform::Engine::HasCurrent()) {
        _currentStepGO = Platform::Ref<Platform::SceneObject>(
            &Platform::Engine::Current().scene().Instantiate(*step.template_, parent));
        // The invoker may have sent a position before the hint existed; it is applied now instead
        // of at the next SetPosition.
        if (_currentStemGOPosition != Platform::Vector3(0.0f)) PlaceHint();
    } else if (!step.template_) {
        Log::Error("tutorial step " + std::to_string(_currentStepIndex) + " has no hint template", name());
    }
    // This method is reached through the start channel alone, so the channel is known to be set.
    // Dropping it keeps a second raise from showing the hint twice.
    step.startEvent->Unsubscribe(Action<>::Of<&TutorialSystem::StartStep>(this));
    // Without a stop channel the sequence rests on this step until the next load.
    if (SimpleEvent* stop = step.stopEvent.Get())
        stop->Subscribe(Action<>::Of<&TutorialSystem::NextStep>(this));
}

void TutorialSystem::NextStep() {
    const TutorialStep& step = _steps[static_cast<size_t>(_currentStepIndex)];
    step.stopEvent->Unsubscribe(Action<>::Of<&TutorialSystem::NextStep>(this));
    // Cleared before the resume is raised, so that listeners see pausing() as false.
    _stepShown = false;
    if (step.pauseOnStart) Raise(_onTutorialResume);
    if (Platform::SceneObject* hint = _currentStepGO.Get()) hint->scene().Destroy(*hint);
    _currentStepGO.Reset();
    ++_currentStepIndex;
    StartTutorial();
}

bool TutorialSystem::pausing() const {
    // The flag also guards the index: once the last step has ended the index is out of range, but
    // the flag is false and the step is not read.
    return _stepShown && _steps[static_cast<size_t>(_currentStepIndex)].pauseOnStart;
}

void TutorialSystem::SetPosition(const Platform::Vector3& pos) {
    // Kept even when no hint is on show, for the next one to start from.
    _currentStemGOPosition = pos;
    PlaceHint();
}

void TutorialSystem::PlaceHint() const {
    Platform::SceneObject* hint = _currentStepGO.Get();
    Platform::Transform* pointer = hint ? hint->transform().GetChild(0) : nullptr;
    if (!pointer) return;
    // Screen-space canvases measure the world in pixels; the depth stays the canvas's own.
    pointer->SetPosition({_currentStemGOPosition.x, _currentStemGOPosition.y, pointer->position().z});
}

void TutorialSystem::Raise(const Platform::Ref<SimpleEvent>& channel) {
    if (SimpleEvent* c = channel.Get()) c->Invoke();
}

} // namespace Norvane::Game::Tutorial
