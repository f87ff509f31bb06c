// Replaces the global allocation functions to count them (its own file, so the compiler does
// not pair an inlined malloc with a free it cannot see).
#include "AllocationCounter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <malloc.h>
#include <new>

namespace {
std::atomic<uint64_t> count{0};
std::atomic<int64_t> live{0};

// Fixed storage: recording must not allocate, or it would count and trace itself.
struct Stack {
    std::array<void*, 20> frames;
    int depth;
    uint64_t hits;
};
std::array<Stack, 4096> stacks;
size_t stackCount = 0;
std::atomic<bool> tracing{false};
thread_local bool recording = false;

void Record() {
    recording = true;
    Stack s;
    s.depth = backtrace(s.frames.data(), static_cast<int>(s.frames.size()));
    s.hits = 1;
    bool found = false;
    for (size_t i = 0; i < stackCount && !found; ++i)
        if (stacks[i].depth == s.depth && std::memcmp(stacks[i].frames.data(), s.frames.data(),
                                                      sizeof(void*) * static_cast<size_t>(s.depth)) == 0) {
            ++stacks[i].hits;
            found = true;
        }
    if (!found && stackCount < stacks.size()) stacks[stackCount++] = s;
    recording = false;
}
} // namespace

uint64_t Allocations() {
    return count.load(std::memory_order_relaxed);
}

int64_t LiveHeapBytes() {
    return live.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    if (on) {
        // backtrace loads its unwinder on first use, which allocates: do that outside the trace.
        void* warm[1];
        backtrace(warm, 1);
    }
    tracing.store(on, std::memory_order_relaxed);
}

void PrintAllocationStacks(std::FILE* out) {
    const bool was = tracing.exchange(false);
    std::sort(stacks.begin(), stacks.begin() + static_cast<std::ptrdiff_t>(stackCount),
              [](const Stack& a, const Stack& b) { return a.hits > b.hits; });
    for (size_t i = 0; i < stackCount; ++i) {
        std::fprintf(out, "== %llu allocations from\n", static_cast<unsigned long long>(stacks[i].hits));
        std::fflush(out);
        // Skips this file's own frame.
        backtrace_symbols_fd(stacks[i].frames.data() + 1, stacks[i].depth - 1, fileno(out));
    }
    stackCount = 0;
    tracing.store(was);
}

void* operator new(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && !recording) Record();
    if (void* p = std::malloc(size ? size : 1)) {
        live.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    if (p) live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    ::operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    ::operator delete(p);
}
