#pragma once
// A clickable element: its click listeners run on a click while it is active, enabled and
// interactable (itself and every canvas group above).
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class Graphic;

class Button : public Component, public IPointerClickHandler {
    BOWMAN_CONTENT(Button);

public:
    Button() = default;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool IsInteractable() const;

    // Content calls under "onClick", listeners added in code.
    UIEvent& onClick() { return _onClick; }

    // The graphic a renderer may tint; the first graphic on this object unless content sets one.
    Graphic* targetGraphic() const;

    void OnPointerClick(PointerEventData& data) override;
    // Runs the click as a tap would (skipped when not active or not interactable).
    void Press();

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    UIEvent _onClick;
};

} // namespace Platform
