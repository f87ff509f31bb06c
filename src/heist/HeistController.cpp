/*
 * Turns the alarm-start event into a money tween. The component listens only between OnEnable and
 * OnDisable, and its handler passes the level handler and the money variable on to AddHeistMoney.
 * That is a free function because item pick-ups pay through it too, with a shorter time.
 */
#include "heist/HeistController.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;
using Systems::Core::ReactiveVariables::FloatVariable;
using Systems::Utility::Log;

void HeistController::DescribeContent(Platform::TypeBuilder<HeistController>& t) {
    t.Field("_onAlarmStart", &HeistController::_onAlarmStart);
    t.Field("_levelHandler", &HeistController::_levelHandler);
    t.Field("_currentMoney", &HeistController::_currentMoney);
}

void HeistController::OnEnable() {
    if (SimpleEvent* c = _onAlarmStart.Get())
        c->Subscribe(Action<>::Of(this, &HeistController::OnHeistStart));
}

void HeistController::OnDisable() {
    // Must name the same channel, object and method as the subscription in OnEnable.
    if (SimpleEvent* c = _onAlarmStart.Get())
        c->Unsubscribe(Action<>::Of(this, &HeistController::OnHeistStart));
}

void HeistController::OnHeistStart() {
    AddHeistMoney(sceneObject(), _levelHandler.Get(), _currentMoney.Get(), MoneyTime);
}

void AddHeistMoney(const Platform::SceneObject& owner, const LevelHandler* levels, FloatVariable* money,
                   float seconds) {
    if (!levels || !money) {
        Log::Error("no level handler or money to add the heist amount to", owner.name());
        return;
    }
    // The target is fixed once, at the call: with 100 held and a heist amount of 50, the tween
    // runs from 100 to 150.
    const float end = money->Value() + levels->GetCurrentLevel().heistAmount;
    Platform::Tweens::To(
        *money, [money] { return money->Value(); }, [money](float v) { money->SetValue(v); }, end, seconds)
        .SetLink(owner);
}

} // namespace Norvane::Game
