#pragma once
// The listener lists of channels and change notifications.
#include "core/Action.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Norvane {

namespace Systems::Core::Events {
template <class... Args> class Channel;
}

// An ordered list of actions called together: the invocation list of a channel and the
// change notification of variables and systems. Listeners run in the order they were added;
// the set called by one Invoke is the set present when it began (later additions wait for the
// next Invoke, removals made during it take effect from the next one). Invoke neither copies
// the list nor allocates: removed entries are marked and swept when no raise is running.
template <class... Args> class MulticastAction {
public:
    using Listener = Action<Args...>;

    MulticastAction() = default;
    // A copy holds the same listeners (not the raise in progress, if any).
    MulticastAction(const MulticastAction& other) { CopyLive(other); }
    MulticastAction& operator=(const MulticastAction& other) {
        if (this != &other) {
            assert(!(_state & Raising) && "assigning a list while it is raised");
            _entries.clear();
            _dead = _sweepable = _listed = 0;
            _state = 0;
            CopyLive(other);
        }
        return *this;
    }
    ~MulticastAction() { assert(!(_state & Raising) && "list destroyed while it is raised"); }

    void Add(Listener action) {
        assert(action && "adding an empty action");
        _entries.push_back({0, false, std::move(action)});
    }
    // Removes the last registration equal to `action`; false when there is none.
    bool Remove(const Listener& action) {
        for (size_t i = _entries.size(); i-- > 0;)
            if (_entries[i].removedAt == 0 && _entries[i].action == action) {
                Kill(_entries[i]);
                MaybeSweep();
                return true;
            }
        return false;
    }
    // Removes every registration equal to `action`; returns how many.
    size_t RemoveAll(const Listener& action) {
        size_t count = 0;
        for (Entry& e : _entries)
            if (e.removedAt == 0 && e.action == action) {
                Kill(e);
                ++count;
            }
        MaybeSweep();
        return count;
    }
    void Clear() {
        for (Entry& e : _entries)
            if (e.removedAt == 0) Kill(e);
        MaybeSweep();
    }

    MulticastAction& operator+=(Listener action) {
        Add(std::move(action));
        return *this;
    }
    MulticastAction& operator-=(const Listener& action) {
        Remove(action);
        return *this;
    }

    void Invoke(const Args&... args) {
        // One word says whether this raise may skip all bookkeeping: no raise running and no
        // entry marked. Marks exist only inside a raise (or for entries kept for a channel's
        // `listeners`). A raise that starts without any calls every entry of its set: what is
        // removed during it is still called.
        if (_state != 0) [[unlikely]]
            return InvokeMarked(args...);
        _state = Raising;
        try {
            Call<false>(0, args...);
        } catch (...) {
            EndRaise();
            throw;
        }
        // Clears Raising; what is left says that removals made during the raise wait.
        if ((_state -= Raising) != 0) [[unlikely]]
            SweepAfterRaise();
    }
    void operator()(const Args&... args) { Invoke(args...); }

    // Registrations in the list (each subscription of an action counts).
    size_t Count() const { return _entries.size() - _dead; }
    bool Empty() const { return Count() == 0; }
    explicit operator bool() const { return !Empty(); }
    bool Contains(const Listener& action) const {
        for (const Entry& e : _entries)
            if (e.removedAt == 0 && e.action == action) return true;
        return false;
    }

private:
    template <class... A> friend class Systems::Core::Events::Channel;

    struct Entry {
        // 0 while registered; else the removal's number, which lets raises that began before
        // it still call the entry.
        uint64_t removedAt;
        // In a channel's `listeners`, which outlives the registration when an action was
        // subscribed twice and unsubscribed once.
        bool listed;
        Listener action;
    };

    // A raise inside a raise, or over marked entries. Out of line: the common raise stays
    // small where it is inlined.
    [[gnu::noinline]] void InvokeMarked(const Args&... args) {
        if (_state & Raising) {
            // A raise inside a raise keeps the outer one's bookkeeping.
            if (_dead > 0) return Call<true>(_removals, args...);
            return Call<false>(0, args...);
        }
        if (_sweepable > 0) Sweep();
        _state |= Raising;
        try {
            if (_dead > 0)
                Call<true>(_removals, args...);
            else
                Call<false>(0, args...);
        } catch (...) {
            EndRaise();
            throw;
        }
        EndRaise();
    }
    // The outermost raise is over: removals made during it are swept now.
    void EndRaise() {
        _state &= ~Raising;
        SweepAfterRaise();
    }
    void SweepAfterRaise() {
        if (_sweepable > 0) Sweep();
    }
    template <bool Marked> void Call(uint64_t begun, const Args&... args) {
        const Entry* base = _entries.data();
        const Entry* end = base + _entries.size();
        for (const Entry* e = base; e != end; ++e) {
            if constexpr (Marked)
                if (e->removedAt != 0 && e->removedAt <= begun) continue;
            // The list keeps a callable alive through the raise, so no copy of it is taken.
            if (!e->action._life.expired()) e->action._thunk(e->action, args...);
            // A listener may add to the list and so move it.
            if (_entries.data() != base) [[unlikely]] {
                const Entry* moved = _entries.data();
                e = moved + (e - base);
                end = moved + (end - base);
                base = moved;
            }
        }
    }

    // A channel's Subscribe: a registration that is also listed.
    void AddListed(Listener action) {
        assert(action && "adding an empty action");
        _entries.push_back({0, true, std::move(action)});
        ++_listed;
    }
    // A channel's Unsubscribe: every registration equal to `action` and the first listed one.
    void RemoveAllAndUnlistFirst(const Listener& action) {
        bool unlisted = false;
        for (Entry& e : _entries) {
            const bool live = e.removedAt == 0;
            if ((!live && (unlisted || !e.listed)) || !(e.action == action)) continue;
            if (!unlisted && e.listed) {
                e.listed = false;
                unlisted = true;
                --_listed;
                if (!live) ++_sweepable;
            }
            if (live) Kill(e);
        }
        MaybeSweep();
    }
    size_t ListedCount() const { return _listed; }

    void Kill(Entry& e) {
        e.removedAt = ++_removals;
        ++_dead;
        _state |= Marked;
        if (!e.listed) ++_sweepable;
    }
    // Sweeps outside raises once half the list is dead, so removal stays cheap on average.
    void MaybeSweep() {
        if (!(_state & Raising) && _sweepable > 0 && 2 * _sweepable >= _entries.size()) Sweep();
    }
    void Sweep() {
        std::erase_if(_entries, [](const Entry& e) { return e.removedAt != 0 && !e.listed; });
        _dead -= _sweepable;
        _sweepable = 0;
        if (_dead == 0) _state &= ~Marked;
    }
    void CopyLive(const MulticastAction& other) {
        _entries.reserve(other.Count());
        for (const Entry& e : other._entries)
            if (e.removedAt == 0) {
                _entries.push_back({0, e.listed, e.action});
                if (e.listed) ++_listed;
            }
    }

    std::vector<Entry> _entries;
    uint64_t _removals = 0;
    size_t _dead = 0;      // entries out of the invocation list, still stored
    size_t _sweepable = 0; // dead and not listed
    size_t _listed = 0;
    enum : uint8_t { Raising = 1, Marked = 2 }; // Marked: _dead > 0
    uint8_t _state = 0;
};

} // namespace Norvane
