#pragma once
// The screen-filling UI element behind every other: relays its pointer events into the input
// asset and raises the touch-down channel on each press.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventHandlers.h"
#include "player/CustomInput.h"

namespace Norvane::Game::Player {

class InputArea : public Platform::Component,
                  public Platform::IPointerDownHandler,
                  public Platform::IPointerUpHandler,
                  public Platform::IPointerClickHandler,
                  public Platform::IDragHandler,
                  public Platform::IBeginDragHandler,
                  public Platform::IEndDragHandler {
    BOWMAN_CONTENT(InputArea);

public:
    static constexpr int TargetFrameRate = 60;

    void Awake() override;
    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;
    void OnPointerClick(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnBeginDrag(Platform::PointerEventData& data) override;
    void OnEndDrag(Platform::PointerEventData& data) override;

private:
    Platform::Ref<CustomInput> _customInput;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTouchDown;
};

} // namespace Norvane::Game::Player
