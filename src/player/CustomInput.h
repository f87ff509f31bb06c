#pragma once
// The shared input asset: the input area relays every pointer event of the screen into it, and
// any component attaches to the notifications it needs.
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/ui/EventHandlers.h"

namespace Norvane::Game::Player {

class CustomInput : public Platform::Asset {
    BOWMAN_CONTENT(CustomInput);

public:
    MulticastAction<> onPointerDown;
    MulticastAction<> onPointerUp;
    MulticastAction<> onPointerClick;
    MulticastAction<Platform::PointerEventData> onDrag;
    MulticastAction<Platform::PointerEventData> onBeginDrag;
    MulticastAction<Platform::PointerEventData> onEndDrag;
};

} // namespace Norvane::Game::Player
