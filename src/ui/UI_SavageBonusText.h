#pragma once
// A random money bonus on the result screen: out of sight while its delay runs, then it names
// the bonus, counts it into the money and punches its scale.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/UIBehaviour_Component.h"

namespace Norvane::Game::UI {

class UI_SavageBonusText : public Systems::UI::UIBehaviour_Component {
    BOWMAN_CONTENT(UI_SavageBonusText);

public:
    static constexpr float MinBonus = 159.0f;
    static constexpr float MaxBonus = 390.0f;
    // Seconds of real time the money takes to count up.
    static constexpr float CountTime = 0.3f;
    // Local x that puts the widget out of sight while it waits.
    static constexpr float HiddenX = -100000.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Activated() override;
    void Deactivated() override;

private:
    void PlaceForLevel();
    void ShowBonus();

    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _currentMoney;
    Platform::Ref<Platform::Text> _valueText;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    // Seconds of game time before the bonus, then the punch's length in real time.
    float _delay = 0.0f;
    float _duration = 0.3f;
    Platform::Vector3 _heistLevelPosition{0.0f};
    Platform::Vector3 _otherLevelPosition{0.0f};

    Platform::RoutineHandle _delayRoutine;
    Platform::Tween _scaleTween;
    float _shownX = 0.0f;
};

} // namespace Norvane::Game::UI
