#pragma once
// Turns the application's lifecycle (created, first frame, pause and resume, quit) into
// channels; its awake channel starts the start-up.
#include "core/Event.h"
#include "core/SimpleEvent.h"
#include "core/Singleton.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"

namespace Norvane::Systems::Core::Events {

class LifecycleEvents : public Utility::Singleton<LifecycleEvents> {
    BOWMAN_CONTENT(LifecycleEvents);

public:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Raised on every pause (true) and resume (false).
    Platform::Ref<BoolEvent> _pauseEvent;
    Platform::Ref<SimpleEvent> _pauseEv;
    Platform::Ref<SimpleEvent> _resumeEv;
    Platform::Ref<SimpleEvent> _quitEvent;
    Platform::Ref<SimpleEvent> _awakeEvent;
    Platform::Ref<SimpleEvent> _startEvent;
};

} // namespace Norvane::Systems::Core::Events
