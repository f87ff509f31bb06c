/*
 * Keeps a reward text in step with the current level and animates its scale when the screen opens.
 * CheckLevel, run from Start and on each level-spawned event, decides what is visible and writes
 * the amount, while Activated and Deactivated touch only the scale, so the two paths do not depend
 * on each other.
 */
#include "ui/UI_BonusText.h"

#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Format.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::UI {

void UI_BonusText::DescribeContent(Platform::TypeBuilder<UI_BonusText>& t) {
    t.Base<Systems::UI::UIBehaviour_Component>();
    t.Field("_delay", &UI_BonusText::_delay);
    t.Field("_duration", &UI_BonusText::_duration);
    t.Field("_onLevelSpawned", &UI_BonusText::_onLevelSpawned);
    t.Field("_levelHandler", &UI_BonusText::_levelHandler);
}

void UI_BonusText::Awake() {
    _thisText = Platform::Ref<Platform::Text>(GetComponent<Platform::Text>());
}

void UI_BonusText::OnEnable() {
    if (_onLevelSpawned) _onLevelSpawned->Subscribe(Action<>::Of<&UI_BonusText::CheckLevel>(this));
}

void UI_BonusText::OnDisable() {
    if (_onLevelSpawned) _onLevelSpawned->Unsubscribe(Action<>::Of<&UI_BonusText::CheckLevel>(this));
}

void UI_BonusText::Start() {
    // Reads the level once without waiting for the event, which may have been raised before
    // OnEnable subscribed.
    CheckLevel();
}

void UI_BonusText::CheckLevel() {
    if (!_levelHandler) return;
    const Level& level = _levelHandler->GetCurrentLevel();
    if (Platform::Text* text = _thisText.Get()) {
        // Only the text component is switched, not this object, so the subscription made in
        // OnEnable stays in place for the next level.
        text->SetEnabled(level.heistLevel);
        if (level.heistLevel) text->SetText(Platform::Format("${0:n}", level.heistAmount));
    }
    if (Platform::Transform* child = transform().GetChild(0))
        child->sceneObject().SetActive(level.heistLevel);
}

void UI_BonusText::Activated() {
    transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    // The delayed call may outlive the widget, so it holds a Ref and looks the widget up again
    // instead of capturing this.
    Platform::Ref<UI_BonusText> self(this);
    Platform::Routines::CallDelayed(_delay, [self] {
        UI_BonusText* widget = self.Get();
        if (!widget) return;
        widget->_scaleTween =
            Platform::Tweens::Scale(widget->transform(), {1.0f, 1.0f, 1.0f}, widget->_duration)
                .SetUpdate(true)
                .SetLink(widget->sceneObject());
    });
}

void UI_BonusText::Deactivated() {
    _scaleTween.Kill();
}

} // namespace Norvane::Game::UI
