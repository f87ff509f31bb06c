#pragma once
// A list of listeners without arguments (a button's click). Listeners run in the order they
// were added; one added during a call waits for the next, one removed during a call is not run
// if its turn has not come.
#include "platform/content/ContentType.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A call set in content: a registered method of an object or asset, with no argument or with
// one object ("argument": "@SomeAsset"), e.g.
//   {"target": "@UISystem", "method": "ChangeSubstate", "argument": "@ShopTab"}
struct PersistentCall {
    BOWMAN_CONTENT(PersistentCall);
    Ref<Object> target;
    std::string method;
    Ref<Object> argument;
};

class UIEvent {
public:
    using Id = uint64_t;

    UIEvent() = default;
    // A copy holds the content calls only; listeners added in code belong to the original.
    UIEvent(const UIEvent& other) : persistentCalls(other.persistentCalls) {}
    ~UIEvent() { *_alive = false; }
    UIEvent& operator=(const UIEvent& other);

    Id AddListener(std::function<void()> fn);
    // Run only while `owner` lives; RemoveListeners(owner) takes it out.
    Id AddListener(const Object& owner, std::function<void()> fn);
    void RemoveListener(Id id);
    void RemoveListeners(const Object& owner);
    void RemoveAllListeners();
    size_t listenerCount() const;

    // The content calls first, then the listeners. A content call whose target is gone, or
    // that has no such method taking its argument, logs a warning.
    void Invoke();

    std::vector<PersistentCall> persistentCalls;

private:
    struct Entry {
        Id id;
        bool owned;
        Ref<const Object> owner;
        std::function<void()> fn;
        bool removed;
    };
    void Sweep();

    std::vector<Entry> _entries;
    Id _next = 1;
    int _depth = 0;
    bool _dirty = false;
    // A listener may destroy the object that holds this list; Invoke stops then.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Platform
