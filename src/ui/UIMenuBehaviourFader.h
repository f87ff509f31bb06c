#pragma once
// The dark backdrop behind a menu: it fades in and catches taps while its screen is open, and
// lets taps through again only once it has faded out.
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UIBehaviour.h"
#include "ui/UIElements.h"

namespace Norvane::Systems::UI {

class UIMenuBehaviourFader : public Core::UIElements::ImageElement {
    BOWMAN_CONTENT(UIMenuBehaviourFader);

public:
    static constexpr float FadeTime = 0.33f;

    void OnEnable() override;
    void OnDisable() override;

    void SetDarkAlpha(float alpha) { _darkAlpha = alpha; }
    void Follow(::UIBehaviour* behaviour);

private:
    // The overridden screen when set to follow it, else the nearest at or above this object.
    ::UIBehaviour* Followed();
    void OnOpen();
    void OnClose();

    float _darkAlpha = 0.5f;
    bool _overrideBehaviour = false;
    Platform::Ref<::UIBehaviour> _overridenBehaviour;
    Platform::Ref<::UIBehaviour> _behaviour;
    // The screen the handlers went to.
    Platform::Ref<::UIBehaviour> _subscribed;
    Platform::Tween _fade;
};

} // namespace Norvane::Systems::UI
