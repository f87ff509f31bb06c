/*
 * Pairs a raw pointer with a weak watch on the target's lifetime token, so a Ref neither owns its
 * target nor keeps it alive. Reads go through Get, which tests the token before giving out the
 * pointer, and comparisons therefore treat an expired Ref like an empty one.
 */
#pragma once
// The one way an object holds another: reads as empty once the target is destroyed.
#include "platform/scene/Object.h"

#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

namespace Platform {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = target->lifetime();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : _ptr(other.Get()) {
        // The pointer came through Get, so an expired source gives an empty Ref instead of a stale
        // pointer.
        if (_ptr) _life = _ptr->lifetime();
    }

    // Never touches the target itself, whose memory may already be gone.
    T* Get() const { return _ptr && !_life.expired() ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

    // Empty unless the target is a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const int> _life;
};

template <class T> Ref<T> MakeRef(T& target) {
    return Ref<T>(&target);
}

} // namespace Platform
