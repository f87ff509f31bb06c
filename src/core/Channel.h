#pragma once
// What every event channel asset shares: raise, subscribe, unsubscribe. Raised, subscribed and
// unsubscribed on the main thread only.
#include "core/Action.h"
#include "platform/scene/Asset.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <vector>

namespace Norvane::Systems::Core::Events {

// Sees every channel raise, before its listeners run (the run's event log). One at a time.
class ChannelWatch {
public:
    using Observer = std::function<void(const Platform::Asset& channel)>;
    static void Set(Observer observer) { Slot() = std::move(observer); }
    static void Notify(const Platform::Asset& channel) {
        if (const Observer& o = Slot()) o(channel);
    }

private:
    static Observer& Slot() {
        static Observer observer;
        return observer;
    }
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
    void Subscribe(const Listener& action) {
        assert(action && "subscribing an empty action");
        listeners.push_back(action);
        eventHappen.Add(action);
    }
    // Takes out every registration of the action (same owner and operation) and one entry of
    // `listeners`; an action that is not subscribed changes nothing.
    void Unsubscribe(const Listener& action) {
        assert(action && "unsubscribing an empty action");
        auto it = std::find(listeners.begin(), listeners.end(), action);
        if (it != listeners.end()) listeners.erase(it);
        eventHappen.RemoveAll(action);
    }

    size_t SubscriptionCount() const { return eventHappen.Count(); }
    const std::vector<Listener>& Listeners() const { return listeners; }

protected:
    MulticastAction<Args...> eventHappen;
    std::vector<Listener> listeners;
};

} // namespace Norvane::Systems::Core::Events
