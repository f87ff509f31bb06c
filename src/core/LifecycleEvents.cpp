/*
 * Forwards the engine's lifecycle hooks to channel assets, skipping a channel that content leaves
 * empty. Each hook asks isInstance() first, so only the registered relay raises anything. The
 * channel is raised before its log line is written.
 */
#include "core/LifecycleEvents.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::Core::Events {

using Utility::Log;

void LifecycleEvents::DescribeContent(Platform::TypeBuilder<LifecycleEvents>& t) {
    t.Field("dontDestroyOnLoad", &LifecycleEvents::dontDestroyOnLoad);
    t.Field("_pauseEvent", &LifecycleEvents::_pauseEvent);
    t.Field("_pauseEv", &LifecycleEvents::_pauseEv);
    t.Field("_resumeEv", &LifecycleEvents::_resumeEv);
    t.Field("_quitEvent", &LifecycleEvents::_quitEvent);
    t.Field("_awakeEvent", &LifecycleEvents::_awakeEvent);
    t.Field("_startEvent", &LifecycleEvents::_startEvent);
}

// A rejected second relay raises nothing: its awake would run start-up twice.
void LifecycleEvents::Awake() {
    // Must come first: the base call registers this relay or has a later one's object destroyed,
    // and the test below relies on that result.
    Singleton::Awake();
    if (!isInstance()) return;
    if (_awakeEvent) _awakeEvent->Invoke();
    Log::Message("Awake event invoked");
}

void LifecycleEvents::Start() {
    if (!isInstance()) return;
    if (_startEvent) _startEvent->Invoke();
    Log::Message("Start event invoked");
}

void LifecycleEvents::OnApplicationPause(bool paused) {
    if (!isInstance()) return;
    // Pausing raises _pauseEv and then _pauseEvent with true; resuming raises _resumeEv and then
    // _pauseEvent with false.
    const Platform::Ref<SimpleEvent>& plain = paused ? _pauseEv : _resumeEv;
    if (plain) plain->Invoke();
    if (_pauseEvent) _pauseEvent->Invoke(paused);
    Log::Message("Pause event invoked with value: {0}", "", 0, paused);
}

void LifecycleEvents::OnApplicationQuit() {
    if (!isInstance()) return;
    if (_quitEvent) _quitEvent->Invoke();
    Log::Message("Quit event invoked");
}

} // namespace Norvane::Systems::Core::Events
