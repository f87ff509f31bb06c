/*
 * Keeps a button-like event's listeners and runs them after the calls set in content. Removal only
 * marks an entry, and Sweep erases the marked ones once no Invoke is running, because Invoke walks
 * the list by index. A shared flag, cleared by the destructor, tells a running Invoke that the
 * event itself is gone.
 */
#include "platform/ui/UIEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <algorithm>

namespace Platform {

void PersistentCall::DescribeContent(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target);
    t.Field("method", &PersistentCall::method);
    t.Field("argument", &PersistentCall::argument);
}

// Takes over the content calls only; this event's own listeners stay.
UIEvent& UIEvent::operator=(const UIEvent& other) {
    if (this != &other) persistentCalls = other.persistentCalls;
    return *this;
}

UIEvent::Id UIEvent::AddListener(std::function<void()> fn) {
    const Id id = _next++;
    _entries.push_back({id, false, {}, std::move(fn), false});
    return id;
}

UIEvent::Id UIEvent::AddListener(const Object& owner, std::function<void()> fn) {
    const Id id = _next++;
    _entries.push_back({id, true, Ref<const Object>(&owner), std::move(fn), false});
    return id;
}

void UIEvent::RemoveListener(Id id) {
    for (Entry& e : _entries)
        if (e.id == id && !e.removed) {
            e.removed = true;
            _dirty = true;
        }
    Sweep();
}

void UIEvent::RemoveListeners(const Object& owner) {
    for (Entry& e : _entries)
        if (e.owned && !e.removed && e.owner.Get() == &owner) {
            e.removed = true;
            _dirty = true;
        }
    Sweep();
}

void UIEvent::RemoveAllListeners() {
    for (Entry& e : _entries)
        e.removed = true;
    _dirty = !_entries.empty();
    Sweep();
}

// Leaves out entries marked but not yet swept, and those whose owner is gone.
size_t UIEvent::listenerCount() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) {
        return !e.removed && (!e.owned || e.owner);
    }));
}

// With nested invokes, only the outermost one gets past the depth check.
void UIEvent::Sweep() {
    if (_depth > 0 || !_dirty) return;
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    _dirty = false;
}

void UIEvent::Invoke() {
    // Holds its own share of the flag, so it can be read after the event is destroyed.
    const std::shared_ptr<bool> alive = _alive;
    for (size_t c = 0; *alive && c < persistentCalls.size(); ++c) {
        // Copied, since the call may change persistentCalls or destroy the event.
        const PersistentCall call = persistentCalls[c];
        Object* target = call.target.Get();
        const TypeInfo* type = target ? TypeRegistry::Of(*target) : nullptr;
        Object* argument = call.argument.Get();
        if (!type || !type->Call(*target, call.method, argument))
            EngineLog::Warning("UI event: cannot call \"" + call.method + "\" on " +
                               (target ? "\"" + target->name() + "\"" : std::string("a missing target")) +
                               (argument ? " with \"" + argument->name() + "\"" : std::string()));
    }
    if (!*alive) return;
    ++_depth;
    // Fixed before the loop, so listeners added meanwhile wait for the next Invoke.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].removed) continue;
        if (_entries[i].owned && !_entries[i].owner) {
            _entries[i].removed = true;
            _dirty = true;
            continue;
        }
        // Copied: the listener may add listeners and move the list.
        std::function<void()> fn = _entries[i].fn;
        fn();
        // Returns without lowering _depth, as the members no longer exist.
        if (!*alive) return;
    }
    --_depth;
    Sweep();
}

} // namespace Platform
