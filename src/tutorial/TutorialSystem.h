#pragma once
// A fixed sequence of hints: each step waits for its start channel, shows its hint (pausing
// the action if asked) and ends on its stop channel, which moves on to the next step.
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <vector>

namespace Norvane::Game::Tutorial {

class TutorialStep {
    BOWMAN_CONTENT(TutorialStep);

public:
    Platform::Ref<Systems::Core::Events::SimpleEvent> startEvent;
    Platform::Ref<Systems::Core::Events::SimpleEvent> stopEvent;
    // The hint; its first child is the part placed on screen.
    Platform::Ref<Platform::SceneObject> template_;
    // A pausing step needs a stop channel that is raised, or the action stays paused.
    bool pauseOnStart = false;
};

class TutorialSystem : public Platform::Asset {
    BOWMAN_CONTENT(TutorialSystem);

public:
    void OnEnable() override;
    void OnDisable() override;

    // A screen position (pixels) for the current hint and the later ones; the zero vector
    // leaves hints where their template put them.
    void SetPosition(const Platform::Vector3& pos);

    int32_t currentStepIndex() const { return _currentStepIndex; }
    Platform::SceneObject* currentStepGO() const { return _currentStepGO.Get(); }
    // A step that pauses the action is shown and waits for its stop channel.
    bool pausing() const;
    void SetSteps(std::vector<TutorialStep> steps) { _steps = std::move(steps); }

private:
    void OnAwake();
    void Clear();
    void StartTutorial();
    void StartStep();
    void NextStep();
    void PlaceHint() const;
    static void Raise(const Platform::Ref<Systems::Core::Events::SimpleEvent>& channel);

    std::vector<TutorialStep> _steps;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialLoad;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialPause;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialResume;

    int32_t _currentStepIndex = 0;
    Platform::Ref<Platform::SceneObject> _currentStepGO;
    // Between the current step's start and its stop.
    bool _stepShown = false;
    Platform::Vector3 _currentStemGOPosition{0.0f};
};

} // namespace Norvane::Game::Tutorial
