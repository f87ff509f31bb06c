#pragma once
// The base of the components that do one thing when `_event` is raised: subscribed while
// enabled.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Environment {

class EventReaction : public Platform::Component {
    BOWMAN_CONTENT(EventReaction);

public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void OnEvent() = 0;

    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;

private:
    void Raised() { OnEvent(); }
};

} // namespace Norvane::Game::Environment
