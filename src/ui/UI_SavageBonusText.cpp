/*
 * Places a bonus widget for the kind of level, hides it on opening and reveals it after a delay.
 * PlaceForLevel sets position and scale from Start and on each level-spawned event; Activated
 * moves the widget away and schedules ShowBonus, which draws the amount, pays it and brings the
 * widget back. Money is paid only in ShowBonus, so a cancelled delay pays nothing.
 */
#include "ui/UI_SavageBonusText.h"

#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Format.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::UI {

using Systems::Core::ReactiveVariables::FloatVariable;

void UI_SavageBonusText::DescribeContent(Platform::TypeBuilder<UI_SavageBonusText>& t) {
    t.Base<Systems::UI::UIBehaviour_Component>();
    t.Field("_currentMoney", &UI_SavageBonusText::_currentMoney);
    t.Field("_valueText", &UI_SavageBonusText::_valueText);
    t.Field("_levelHandler", &UI_SavageBonusText::_levelHandler);
    t.Field("_onLevelSpawned", &UI_SavageBonusText::_onLevelSpawned);
    t.Field("_delay", &UI_SavageBonusText::_delay);
    t.Field("_duration", &UI_SavageBonusText::_duration);
    t.Field("_heistLevelPosition", &UI_SavageBonusText::_heistLevelPosition);
    t.Field("_otherLevelPosition", &UI_SavageBonusText::_otherLevelPosition);
}

void UI_SavageBonusText::OnEnable() {
    if (_onLevelSpawned) _onLevelSpawned->Subscribe(Action<>::Of<&UI_SavageBonusText::PlaceForLevel>(this));
}

void UI_SavageBonusText::OnDisable() {
    if (_onLevelSpawned) _onLevelSpawned->Unsubscribe(Action<>::Of<&UI_SavageBonusText::PlaceForLevel>(this));
}

void UI_SavageBonusText::Start() {
    PlaceForLevel();
}

void UI_SavageBonusText::PlaceForLevel() {
    // Without a level handler the widget takes the place and the larger scale of an ordinary
    // level.
    const bool heist = _levelHandler && _levelHandler->GetCurrentLevel().heistLevel;
    transform().SetLocalPosition(heist ? _heistLevelPosition : _otherLevelPosition);
    transform().SetLocalScale(Platform::Vector3(heist ? 1.0f : 1.5f));
}

void UI_SavageBonusText::Activated() {
    // Opened again while still waiting: one bonus, and the place it waits to come back to.
    _delayRoutine.Kill();
    Platform::Vector3 p = transform().localPosition();
    // HiddenX doubles as the mark of a widget still hidden. Opened at x 40, it stores 40 and moves
    // to HiddenX; opened again before the delay ends, it finds HiddenX and keeps the 40.
    if (p.x != HiddenX) _shownX = p.x;
    p.x = HiddenX;
    transform().SetLocalPosition(p);
    Platform::Ref<UI_SavageBonusText> self(this);
    _delayRoutine = Platform::Routines::CallDelayed(_delay, [self] {
        if (UI_SavageBonusText* widget = self.Get()) widget->ShowBonus();
    });
}

void UI_SavageBonusText::ShowBonus() {
    const float bonus = Platform::Random::Range(MinBonus, MaxBonus);
    if (Platform::Text* text = _valueText.Get()) text->SetText(Platform::Format("${0:n}", bonus));
    if (FloatVariable* money = _currentMoney.Get()) {
        // Start and end are fixed when the count begins: with 100 in hand and a bonus of 200, the
        // tween writes values from 100 up to 300.
        const float start = money->Value();
        Platform::Ref<FloatVariable> target(money);
        Platform::Tweens::FromTo(start, start + bonus, CountTime,
                                 [target](float v) {
                                     // The variable is looked up at each step, since it may go
                                     // away while the tween runs.
                                     if (FloatVariable* m = target.Get()) m->SetValue(v);
                                 })
            .SetUpdate(true)
            .SetLink(sceneObject());
    }
    // Hiding changed only x, so only x is restored and the current y and z are kept.
    Platform::Vector3 p = transform().localPosition();
    p.x = _shownX;
    transform().SetLocalPosition(p);
    _scaleTween = Platform::Tweens::PunchScale(transform(), Platform::Vector3(1.5f), _duration, 10, 1.0f)
                      .SetUpdate(true)
                      .SetLink(sceneObject());
}

void UI_SavageBonusText::Deactivated() {
    _scaleTween.Kill();
    // Closing the screen during the delay cancels the bonus. The widget then stays at HiddenX, and
    // _shownX still holds its place for the next opening. The count-up tween is not stored, so
    // nothing here stops it.
    _delayRoutine.Kill();
}

} // namespace Norvane::Game::UI
