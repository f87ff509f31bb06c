/*
 * Ties an image's alpha and its tap blocking to the open and close events of a screen. OnEnable
 * picks the screen and adds both handlers; OnDisable takes them off that same screen. The handlers
 * share one tween handle, so a new fade first stops the previous one.
 */
#include "ui/UIMenuBehaviourFader.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UITweens.h"

namespace Norvane::Systems::UI {

void UIMenuBehaviourFader::DescribeContent(Platform::TypeBuilder<UIMenuBehaviourFader>& t) {
    t.Base<Core::UIElements::ImageElement>();
    t.Field("_darkAlpha", &UIMenuBehaviourFader::_darkAlpha);
    t.Field("_overrideBehaviour", &UIMenuBehaviourFader::_overrideBehaviour);
    t.Field("_overridenBehaviour", &UIMenuBehaviourFader::_overridenBehaviour);
}

// Takes effect at the next OnEnable; handlers already added stay where they are. Null turns the
// override off and brings back the parent search.
void UIMenuBehaviourFader::Follow(::UIBehaviour* behaviour) {
    _overrideBehaviour = behaviour != nullptr;
    _overridenBehaviour = Platform::Ref<::UIBehaviour>(behaviour);
}

::UIBehaviour* UIMenuBehaviourFader::Followed() {
    // With the override on, an empty reference gives null and does not fall back to the parent
    // search.
    if (_overrideBehaviour) return _overridenBehaviour.Get();
    if (!_behaviour) _behaviour = Platform::Ref<::UIBehaviour>(GetComponentInParent<::UIBehaviour>());
    return _behaviour.Get();
}

void UIMenuBehaviourFader::OnEnable() {
    ::UIBehaviour* screen = Followed();
    if (!screen) return;
    // Remembered because Follow may change the answer of Followed before OnDisable runs.
    _subscribed = Platform::Ref<::UIBehaviour>(screen);
    screen->onOpen += Action<>::Of<&UIMenuBehaviourFader::OnOpen>(this);
    screen->onClose += Action<>::Of<&UIMenuBehaviourFader::OnClose>(this);
}

void UIMenuBehaviourFader::OnDisable() {
    if (::UIBehaviour* screen = _subscribed.Get()) {
        screen->onOpen -= Action<>::Of<&UIMenuBehaviourFader::OnOpen>(this);
        screen->onClose -= Action<>::Of<&UIMenuBehaviourFader::OnClose>(this);
    }
    _subscribed.Reset();
}

void UIMenuBehaviourFader::OnOpen() {
    Platform::Image* image = ThisImage();
    if (!image) return;
    image->SetRaycastTarget(true);
    // Reopened during the fade-out: that fade must not end by letting taps through.
    _fade.Kill();
    _fade = Platform::UITweens::Fade(*image, _darkAlpha, FadeTime);
}

void UIMenuBehaviourFader::OnClose() {
    Platform::Image* image = ThisImage();
    if (!image) return;
    _fade.Kill();
    _fade = Platform::UITweens::Fade(*image, 0.0f, FadeTime)
                .OnComplete([target = Platform::Ref<Platform::Image>(image)] {
                    // The image may be destroyed during the 0.33 seconds of the fade, so its
                    // reference is tested first.
                    if (target) target->SetRaycastTarget(false);
                });
}

} // namespace Norvane::Systems::UI
