#pragma once
// Small blocks kept for reuse by size, for what the game makes and drops by the hundred per
// second (lifetime tokens, routine frames): once the busiest moment has been seen, taking one
// costs no trip to the heap. Each thread keeps its own lists; a thread's go back to the heap
// when it ends.
#include <cstddef>
#include <memory>
#include <new>

namespace Platform::BlockCache {

inline constexpr size_t Granule = 16;
inline constexpr size_t Largest = 1024; // bigger blocks come from the heap each time

void* Take(size_t bytes);
// `bytes` as given to Take.
void Give(void* block, size_t bytes) noexcept;

// For allocate_shared and containers of single elements.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const { return true; }
};

} // namespace Platform::BlockCache
