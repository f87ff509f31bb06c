#pragma once
// Moves money between the banked amount and the amount shown during a level: a level starts
// showing the bank, a completed level banks what is shown, a failed one is simply respawned.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class CurrencyController : public Platform::Asset {
    BOWMAN_CONTENT(CurrencyController);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelComplete();
    void OnLevelSpawned();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelComplete;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _currentMoney;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _displayedMoney;
};

} // namespace Norvane::Game
