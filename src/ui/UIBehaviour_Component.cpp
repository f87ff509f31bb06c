/*
 * Fades an image to DarkAlpha when its screen opens and to zero when it closes. Both paths get the
 * image from one lookup that keeps what it finds, and do nothing when there is none.
 */
#include "ui/UIBehaviour_Component.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UITweens.h"

namespace Norvane::Systems::UI {

void UIBehaviour_Component::DescribeContent(Platform::TypeBuilder<UIBehaviour_Component>&) {}

void UIBehaviour_Fader::DescribeContent(Platform::TypeBuilder<UIBehaviour_Fader>& t) {
    t.Base<UIBehaviour_Component>();
}

Platform::Image* UIBehaviour_Fader::Img() {
    // The search includes inactive objects. A failed search leaves the reference empty, so the
    // next call looks again.
    if (!img) img = Platform::Ref<Platform::Image>(GetComponentInChildren<Platform::Image>(true));
    return img.Get();
}

void UIBehaviour_Fader::Activated() {
    Platform::Image* image = Img();
    if (!image) return;
    Platform::UITweens::Fade(*image, DarkAlpha, FadeTime);
    image->SetRaycastTarget(true);
}

void UIBehaviour_Fader::Deactivated() {
    Platform::Image* image = Img();
    if (!image) return;
    Platform::UITweens::Fade(*image, 0.0f, FadeTime);
    image->SetRaycastTarget(false);
}

} // namespace Norvane::Systems::UI
