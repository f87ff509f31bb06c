/*
 * Runs the click listeners when a pointer click or a direct call arrives, provided that the button
 * is active, enabled and interactable at that moment.
 */
#include "platform/ui/Button.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEventField.h"

namespace Platform {

void Button::DescribeContent(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::_interactable);
    t.Field("targetGraphic", &Button::_targetGraphic);
    t.Field("onClick", &Button::_onClick);
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::Interactable(sceneObject());
}

Graphic* Button::targetGraphic() const {
    // The fallback is looked up on each call and not stored, so it follows changes to the object's
    // components.
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

} // namespace Platform
