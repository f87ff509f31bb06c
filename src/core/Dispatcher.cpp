#include "core/Dispatcher.h"

#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::Utility {

void Dispatcher::DescribeContent(Platform::TypeBuilder<Dispatcher>& t) {
    t.Field("dontDestroyOnLoad", &Dispatcher::dontDestroyOnLoad);
}

Dispatcher::Queue& Dispatcher::Pending() {
    static Queue queue;
    return queue;
}

void Dispatcher::RunOnMain(std::function<void()> action) {
    Queue& queue = Pending();
    std::lock_guard hold(queue.lock);
    queue.q.push_back(std::move(action));
}

void Dispatcher::Update() {
    // A rejected duplicate lives until the end of its first frame; it leaves the queue alone.
    if (Instance() != this) return;
    Queue& queue = Pending();
    for (;;) {
        std::function<void()> next;
        {
            // Not held while the work runs: work that posts more would otherwise deadlock.
            std::lock_guard hold(queue.lock);
            if (queue.q.empty()) return;
            next = std::move(queue.q.front());
            queue.q.pop_front();
        }
        if (next) next();
    }
}

} // namespace Norvane::Systems::Utility
