#pragma once
// The parameterless channel: most gameplay events (start, level complete, enemy kill...).
#include "core/Channel.h"
#include "platform/content/ContentType.h"

namespace Norvane::Systems::Core::Events {

class SimpleEvent : public Channel<> {
    BOWMAN_CONTENT(SimpleEvent);
};

} // namespace Norvane::Systems::Core::Events
