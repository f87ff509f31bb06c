#pragma once
// Components told when their screen opens and closes (after the screen starts its tweens).
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace Norvane::Systems::UI {

class UIBehaviour_Component : public Platform::Component {
    BOWMAN_CONTENT(UIBehaviour_Component);

public:
    virtual void Activated() {}
    virtual void Deactivated() {}
};

// Darkens the first image on its object or below while its screen is open, and makes it
// catch taps at once when the screen opens, and let them through at once when it closes.
class UIBehaviour_Fader : public UIBehaviour_Component {
    BOWMAN_CONTENT(UIBehaviour_Fader);

public:
    static constexpr float DarkAlpha = 0.5f;
    static constexpr float FadeTime = 0.33f;

    void Activated() override;
    void Deactivated() override;

private:
    Platform::Image* Img();

    Platform::Ref<Platform::Image> img;
};

} // namespace Norvane::Systems::UI
