#pragma once
// Runs work posted from any thread on the main thread, in posting order, at the dispatcher's
// next Update.
#include "core/Singleton.h"
#include "platform/content/ContentType.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Norvane::Systems::Utility {

class Dispatcher : public Singleton<Dispatcher> {
    BOWMAN_CONTENT(Dispatcher);

public:
    // Safe from any thread. The work waits in one queue for the dispatcher of the scene; it
    // never touches the scene from the calling thread. An empty action is skipped.
    static void RunOnMain(std::function<void()> action);

    // Runs the queue until it is empty, also what the running work posts.
    void Update() override;

private:
    struct Queue {
        std::mutex lock;
        std::deque<std::function<void()>> q;
    };
    static Queue& Pending();
};

} // namespace Norvane::Systems::Utility
