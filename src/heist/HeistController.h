#pragma once
// On a heist level's alarm, the money shown climbs by the level's heist amount over 3 s.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class HeistController : public Platform::Component {
    BOWMAN_CONTENT(HeistController);

public:
    // Seconds of game time.
    static constexpr float MoneyTime = 3.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHeistStart();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAlarmStart;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _currentMoney;
};

// Counts `money` up by the current level's heist amount over `seconds` of game time, the tween
// linked to `owner`.
void AddHeistMoney(const Platform::SceneObject& owner, const LevelHandler* levels,
                   Systems::Core::ReactiveVariables::FloatVariable* money, float seconds);

} // namespace Norvane::Game
