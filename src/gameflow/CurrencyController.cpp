/*
 * Copies a money value between two shared variables on level events, so that earnings become
 * permanent only on completion. Say 100 is banked: the spawn shows 100, play raises the shown
 * value to 130, and completion banks 130. If the level is spawned again first, the shown value
 * drops back to 100.
 */
#include "gameflow/CurrencyController.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void CurrencyController::DescribeContent(Platform::TypeBuilder<CurrencyController>& t) {
    t.Field("_onLevelComplete", &CurrencyController::_onLevelComplete);
    t.Field("_onLevelSpawned", &CurrencyController::_onLevelSpawned);
    t.Field("_currentMoney", &CurrencyController::_currentMoney);
    t.Field("_displayedMoney", &CurrencyController::_displayedMoney);
}

void CurrencyController::OnEnable() {
    // Listens only while enabled, and an unset channel is skipped.
    if (SimpleEvent* c = _onLevelComplete.Get())
        c->Subscribe(Action<>::Of(this, &CurrencyController::OnLevelComplete));
    if (SimpleEvent* c = _onLevelSpawned.Get())
        c->Subscribe(Action<>::Of(this, &CurrencyController::OnLevelSpawned));
}

void CurrencyController::OnDisable() {
    if (SimpleEvent* c = _onLevelComplete.Get())
        c->Unsubscribe(Action<>::Of(this, &CurrencyController::OnLevelComplete));
    if (SimpleEvent* c = _onLevelSpawned.Get())
        c->Unsubscribe(Action<>::Of(this, &CurrencyController::OnLevelSpawned));
}

void CurrencyController::OnLevelSpawned() {
    // Both variables are required; with either one unset, neither is changed.
    if (!_currentMoney || !_displayedMoney) {
        Log::Error("the money variables are not set", name());
        return;
    }
    _displayedMoney->SetValue(_currentMoney->Value());
}

void CurrencyController::OnLevelComplete() {
    if (!_currentMoney || !_displayedMoney) {
        Log::Error("the money variables are not set", name());
        return;
    }
    // Overwrites the bank instead of adding to it, because the shown amount already includes what
    // was banked at the spawn.
    _currentMoney->SetValue(_displayedMoney->Value());
}

} // namespace Norvane::Game
