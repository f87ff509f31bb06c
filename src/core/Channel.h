#pragma once
// What every event channel asset shares: raise, subscribe, unsubscribe. Raised, subscribed and
// unsubscribed on the main thread only.
#include "core/MulticastAction.h"
#include "platform/scene/Asset.h"

#include <cassert>
#include <functional>

namespace Norvane::Systems::Core::Events {

// Sees every channel raise, before its listeners run (the run's event log). One at a time;
// set it on the main thread.
class ChannelWatch {
public:
    using Observer = std::function<void(const Platform::Asset& channel)>;
    static void Set(Observer observer);
    static void Notify(const Platform::Asset& channel) {
        if (_active) [[unlikely]]
            Report(channel);
    }

private:
    static void Report(const Platform::Asset& channel);

    inline static const Observer* _active = nullptr;
};

template <class... Args> class Channel : public Platform::Asset {
public:
    using Listener = Action<Args...>;

    // Calls the registrations present now, in subscription order; destroyed owners are skipped.
    void Invoke(const Args&... values) {
        ChannelWatch::Notify(*this);
        eventHappen.Invoke(values...);
    }
    // An action subscribed twice is called twice per raise.
    void Subscribe(Listener action) {
        assert(action && "subscribing an empty action");
        eventHappen.AddListed(std::move(action));
    }
    // Takes out every registration of the action (same owner and operation) and its first
    // entry of `listeners`; an action that is not subscribed changes nothing.
    void Unsubscribe(const Listener& action) {
        assert(action && "unsubscribing an empty action");
        eventHappen.RemoveAllAndUnlistFirst(action);
    }

    size_t SubscriptionCount() const { return eventHappen.Count(); }
    // Entries of `listeners`: one per Subscribe, less one per Unsubscribe that found one.
    size_t ListenerCount() const { return eventHappen.ListedCount(); }

protected:
    // The invocation list; it also keeps `listeners`, as a flag on each subscription, so a
    // subscription is stored once.
    MulticastAction<Args...> eventHappen;
};

} // namespace Norvane::Systems::Core::Events
