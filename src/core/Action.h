#pragma once
// One listener of a channel or a change notification.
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

} // namespace Norvane
