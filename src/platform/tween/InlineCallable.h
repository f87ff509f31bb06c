#pragma once
// Type-erased callables that keep small captures inside themselves, so a pooled tween takes
// its setter and callbacks without touching the heap. Neither is copyable or movable: the
// storage never moves once a callable is in it.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <size_t Size> class CallableStorage {
public:
    CallableStorage() = default;
    ~CallableStorage() { Reset(); }
    CallableStorage(const CallableStorage&) = delete;
    CallableStorage& operator=(const CallableStorage&) = delete;

    // Callables larger than Size (or over-aligned) go to the heap.
    template <class F> std::decay_t<F>& Emplace(F&& f) {
        using D = std::decay_t<F>;
        Reset();
        D* object;
        if constexpr (sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t)) {
            object = ::new (static_cast<void*>(_buffer)) D(std::forward<F>(f));
            if constexpr (!std::is_trivially_destructible_v<D>)
                _destroy = [](void* p) { static_cast<D*>(p)->~D(); };
        } else {
            object = new D(std::forward<F>(f));
            _destroy = [](void* p) { delete static_cast<D*>(p); };
        }
        _object = object;
        return *object;
    }

    void* Get() const { return _object; }
    bool Empty() const { return _object == nullptr; }
    void Reset() {
        if (_destroy) _destroy(_object);
        _destroy = nullptr;
        _object = nullptr;
    }

private:
    // The pointer first: a call reads it and the captures it points at, which then share a
    // cache line.
    void* _object = nullptr;
    void (*_destroy)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char _buffer[Size];
};

// As CallableStorage, without the pointer to itself: only the code that emplaced a callable
// knows its type, and with it where the object sits (By). A pooled tween's lerp, setter and
// values then share one cache line.
template <size_t Size> class BareCallable {
public:
    BareCallable() = default;
    BareCallable(const BareCallable&) = delete;
    BareCallable& operator=(const BareCallable&) = delete;

    template <class D> static constexpr bool Inline = sizeof(D) <= Size && alignof(D) <= alignof(void*);

    // The storage must be empty (Destroy the previous callable first).
    template <class F> void Emplace(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (Inline<D>)
            ::new (static_cast<void*>(_buffer)) D(std::forward<F>(f));
        else
            ::new (static_cast<void*>(_buffer)) D*(new D(std::forward<F>(f)));
    }
    template <class D> D& By() {
        if constexpr (Inline<D>)
            return *std::launder(reinterpret_cast<D*>(_buffer));
        else
            return **std::launder(reinterpret_cast<D**>(_buffer));
    }
    template <class D> void Destroy() {
        if constexpr (Inline<D>)
            By<D>().~D();
        else
            delete &By<D>();
    }

private:
    alignas(void*) unsigned char _buffer[Size];
};

template <class Signature, size_t Size = 48> class InlineFunction;

template <class R, class... Args, size_t Size> class InlineFunction<R(Args...), Size> {
public:
    InlineFunction() = default;
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;

    template <class F>
    requires std::is_invocable_r_v < R, std::decay_t<F>
    &, Args... > void Set(F&& f) {
        using D = std::decay_t<F>;
        _storage.Emplace(std::forward<F>(f));
        _invoke = [](void* p, Args... args) -> R {
            return (*static_cast<D*>(p))(std::forward<Args>(args)...);
        };
    }
    void Reset() {
        _storage.Reset();
        _invoke = nullptr;
    }
    explicit operator bool() const { return _invoke != nullptr; }
    R operator()(Args... args) const { return _invoke(_storage.Get(), std::forward<Args>(args)...); }

private:
    CallableStorage<Size> _storage;
    R (*_invoke)(void*, Args...) = nullptr;
};

} // namespace Platform
