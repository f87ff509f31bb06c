#pragma once
// Listeners of channels and change notifications.
//
// An Action is one operation of an owner. Two actions made separately from the same owner and
// the same member function compare equal, so a component can unsubscribe with a freshly made
// action:
//     _onStart->Subscribe(Action<>::Of<&Walker::OnStart>(this));     // in OnEnable
//     _onStart->Unsubscribe(Action<>::Of<&Walker::OnStart>(this));   // in OnDisable
// Action<>::Of(this, &Walker::OnStart) is the same action (equal to it), called a little more
// slowly. Calling an action whose owner has been destroyed does nothing.
#include "platform/scene/Object.h"

#include <atomic>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Norvane {

template <class... Args> class Action;

namespace ActionDetail {
template <class T> struct IsAction : std::false_type {};
template <class... A> struct IsAction<Action<A...>> : std::true_type {};

template <class T> struct MemberOf;
template <class C, class R, class... P> struct MemberOf<R (C::*)(P...)> { using Class = C; };
template <class C, class R, class... P> struct MemberOf<R (C::*)(P...) const> { using Class = const C; };

template <class F>
concept PlainCallable = !std::is_member_pointer_v<std::decay_t<F>> && !std::is_pointer_v<std::decay_t<F>> &&
                        !IsAction<std::decay_t<F>>::value && !std::is_null_pointer_v<std::decay_t<F>>;

template <class F, class... Args>
concept CallableWith = PlainCallable<F> && std::is_invocable_v < std::decay_t<F>
&, const Args&... > ;

inline uint64_t NextCallableId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace ActionDetail

template <class... Args> class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}

    // A member function of an object (a component or an asset).
    template <class C, class M, class... P>
    requires std::derived_from<C, M> && std::derived_from<C, Platform::Object> &&
        std::is_invocable_v<void (M::*)(P...), M*, const Args&...>
    static Action Of(C* owner, void (M::*method)(P...)) {
        return Member<M>(owner, static_cast<M*>(owner), method);
    }
    template <class C, class M, class... P>
    requires std::derived_from<C, M> && std::derived_from<C, Platform::Object> &&
        std::is_invocable_v<void (M::*)(P...) const, const M*, const Args&...>
    static Action Of(const C* owner, void (M::*method)(P...) const) {
        return Member<const M>(owner, static_cast<const M*>(owner), method);
    }
    // The same, with the function fixed at compile time so a raise calls it directly:
    // Action<>::Of<&Walker::OnStart>(this). Equal to the form above.
    template <auto Method, class C>
    requires std::is_member_function_pointer_v<decltype(Method)> && std::derived_from<C, Platform::Object>
    static Action Of(C* owner) {
        using M = typename ActionDetail::MemberOf<decltype(Method)>::Class;
        static_assert(std::derived_from<C, M>, "the function is not a member of the owner's class");
        Action a = Of(owner, Method);
        a._thunk = [](const Action& self, const Args&... args) {
            (static_cast<M*>(self._target)->*Method)(args...);
        };
        return a;
    }

    // A free function; equal to every action of the same function.
    template <class... P>
    requires std::is_invocable_v<void (*)(P...), const Args&...>
    static Action Of(void (*function)(P...)) {
        using Fn = void (*)(P...);
        Action a;
        a._kind = Kind::Function;
        a._life = Immortal();
        static_assert(sizeof(Fn) <= sizeof(a._op));
        std::memcpy(a._op, &function, sizeof(Fn));
        a._thunk = [](const Action& self, const Args&... args) {
            Fn fn;
            std::memcpy(&fn, self._op, sizeof(Fn));
            fn(args...);
        };
        return a;
    }

    // A callable (a lambda) that lives as long as its owner. It equals only its own copies, so
    // keep the action to unsubscribe it.
    template <class C, class F>
    requires std::derived_from<C, Platform::Object> && ActionDetail::CallableWith<F, Args...>
    static Action Of(const C* owner, F&& callable) {
        Action a = Of(std::forward<F>(callable));
        a.BindOwner(owner);
        return a;
    }
    // A callable without an owner; equal only to its own copies.
    template <class F>
    requires ActionDetail::CallableWith<F, Args...>
    static Action Of(F&& callable) {
        using Fn = std::decay_t<F>;
        Action a;
        a._kind = Kind::Callable;
        a._life = Immortal();
        auto state = std::make_shared<Fn>(std::forward<F>(callable));
        a._target = state.get();
        a._state = std::move(state);
        const uint64_t id = ActionDetail::NextCallableId();
        std::memcpy(a._op, &id, sizeof id);
        a._thunk = [](const Action& self, const Args&... args) {
            (*static_cast<Fn*>(self._target))(args...);
        };
        return a;
    }

    // Present: made from an operation (an empty action is what a missing callback reads as).
    explicit operator bool() const { return _thunk != nullptr; }
    // Present and its owner (if it has one) not destroyed.
    bool IsAlive() const { return _thunk && !_life.expired(); }
    const Platform::Object* owner() const { return _owner; }

    void operator()(const Args&... args) const {
        if (!IsAlive()) return;
        // Held for the call: a callable may drop the last copy of its own action.
        std::shared_ptr<void> keep = _state;
        _thunk(*this, args...);
    }

    friend bool operator==(const Action& a, const Action& b) {
        return a._owner == b._owner && std::memcmp(a._op, b._op, sizeof a._op) == 0 && a._kind == b._kind &&
               (a._thunk == nullptr) == (b._thunk == nullptr) && SameLifetime(a._life, b._life);
    }

private:
    template <class... A> friend class MulticastAction;
    using Thunk = void (*)(const Action& self, const Args&...);
    enum class Kind : uint8_t { None, Member, Function, Callable };

    template <class Target, class Method>
    static Action Member(const Platform::Object* owner, Target* target, Method method) {
        assert(owner && "an action needs its owner");
        Action a;
        static_assert(sizeof(Method) <= sizeof(a._op), "member function pointer larger than expected");
        a._kind = Kind::Member;
        a.BindOwner(owner);
        a._target = const_cast<std::remove_const_t<Target>*>(target);
        std::memcpy(a._op, &method, sizeof(Method));
        // One thunk for every function of this type; the function itself is read from _op.
        a._thunk = [](const Action& self, const Args&... args) {
            Method m;
            std::memcpy(&m, self._op, sizeof(Method));
            (static_cast<Target*>(self._target)->*m)(args...);
        };
        return a;
    }

    void BindOwner(const Platform::Object* owner) {
        _owner = owner;
        _life = owner ? owner->lifetime() : Immortal();
    }
    // Actions without an owner watch a lifetime that never ends, so a raise checks one thing.
    static const std::shared_ptr<const int>& Immortal() {
        static const std::shared_ptr<const int> forever = std::make_shared<const int>(0);
        return forever;
    }

    // The same lifetime, even once it has ended: an object made later at the same address is
    // another owner.
    static bool SameLifetime(const std::weak_ptr<const int>& a, const std::weak_ptr<const int>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    // Read by every raise, so they come first.
    Thunk _thunk = nullptr;
    void* _target = nullptr; // the owner as the operation's class, or the callable
    std::weak_ptr<const int> _life;
    const Platform::Object* _owner = nullptr;
    std::shared_ptr<void> _state;                             // the callable of the callable forms
    alignas(void*) unsigned char _op[2 * sizeof(void*)] = {}; // which operation
    Kind _kind = Kind::None;
};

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
            assert(!_raising && "assigning a list while it is raised");
            _entries.clear();
            _dead = _sweepable = _listed = 0;
            CopyLive(other);
        }
        return *this;
    }
    ~MulticastAction() { assert(!_raising && "list destroyed while it is raised"); }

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
        // Marks exist only inside a raise (or for entries kept for a channel's `listeners`).
        // A raise that starts without any calls every entry of its set: what is removed
        // during it is still called.
        if (_dead > 0) [[unlikely]] {
            if (!_raising && _sweepable > 0) Sweep();
            if (_dead > 0) return RaiseMarked(args...);
        }
        Raise<false>(0, args...);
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

    struct RaiseScope {
        // A flag rather than a depth count: a count's read-modify-write on every raise chains
        // one raise to the next through memory.
        explicit RaiseScope(MulticastAction& l) : list(l), outermost(!l._raising) { list._raising = true; }
        ~RaiseScope() {
            if (!outermost) return;
            list._raising = false;
            if (list._sweepable > 0) list.Sweep();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        MulticastAction& list;
        const bool outermost;
    };

    // Out of line: the common raise stays small where it is inlined.
    [[gnu::noinline]] void RaiseMarked(const Args&... args) { Raise<true>(_removals, args...); }
    template <bool Marked> void Raise(uint64_t begun, const Args&... args) {
        const size_t count = _entries.size();
        if (count == 0) return;
        RaiseScope scope(*this);
        for (size_t i = 0; i < count; ++i) {
            // Indexed afresh each time: a listener may add to the list (and move it).
            const Entry& e = _entries[i];
            if constexpr (Marked)
                if (e.removedAt != 0 && e.removedAt <= begun) continue;
            // The list keeps a callable alive through the raise, so no copy of it is taken.
            if (!e.action._life.expired()) e.action._thunk(e.action, args...);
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
        if (!e.listed) ++_sweepable;
    }
    // Sweeps outside raises once half the list is dead, so removal stays cheap on average.
    void MaybeSweep() {
        if (!_raising && _sweepable > 0 && 2 * _sweepable >= _entries.size()) Sweep();
    }
    void Sweep() {
        std::erase_if(_entries, [](const Entry& e) { return e.removedAt != 0 && !e.listed; });
        _dead -= _sweepable;
        _sweepable = 0;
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
    bool _raising = false;
};

} // namespace Norvane
