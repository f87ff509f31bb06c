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
// Counts calls of the replaced operator new and keeps a running total of the heap bytes held, with
// two optional traces on top. The allocation trace groups calls by call stack; the live trace ties
// a block's address to its stack and drops it on delete. Both go through Record, whose per-thread
// flag keeps allocations made while recording out of the tables. Printing a trace pauses it, lists
// it and empties it.
std::atomic<uint64_t> count{0};
std::atomic<int64_t> live{0};

// Fixed storage: recording must not allocate, or it would count and trace itself.
struct Stack {
    std::array<void*, 32> frames;
    int depth;
    uint64_t hits;
};
std::array<Stack, 4096> stacks;
size_t stackCount = 0;
std::atomic<bool> tracing{false};
thread_local bool recording = false;

// The index of the stack in `stacks`, or -1 once the table is full.
int Record(std::array<Stack, 4096>& table, size_t& count) {
    recording = true;
    Stack s;
    s.depth = backtrace(s.frames.data(), static_cast<int>(s.frames.size()));
    s.hits = 1;
    int index = -1;
    // Frames past depth are not filled in, so only depth pointers are compared. Here count is the
    // parameter, the table's own length, not the global counter.
    for (size_t i = 0; i < count && index < 0; ++i)
        if (table[i].depth == s.depth && std::memcmp(table[i].frames.data(), s.frames.data(),
                                                     sizeof(void*) * static_cast<size_t>(s.depth)) == 0) {
            ++table[i].hits;
            index = static_cast<int>(i);
        }
    if (index < 0 && count < table.size()) {
        table[count] = s;
        index = static_cast<int>(count++);
    }
    recording = false;
    return index;
}

void PrintStack(std::FILE* out, const Stack& s) {
    // backtrace_symbols_fd writes straight to the descriptor, so the buffered heading must go out
    // first.
    std::fflush(out);
    // Skips this file's own frames.
    backtrace_symbols_fd(s.frames.data() + 2, s.depth - 2, fileno(out));
}

// Live blocks: an open-addressed table from address to stack, with tombstones; fixed storage,
// since it is filled from inside operator new.
struct LiveBlock {
    void* p;
    int32_t stack;
    uint32_t bytes;
};
constexpr size_t LiveSlots = size_t{1} << 21;
void* const Tombstone = reinterpret_cast<void*>(1);
std::array<LiveBlock, LiveSlots> liveBlocks;
std::array<Stack, 4096> liveStacks;
size_t liveStackCount = 0;
size_t liveUsed = 0;
std::atomic<bool> tracingLive{false};
std::atomic<bool> anyLive{false};

size_t SlotOf(const void* p) {
    // Dropping four bits, zero in 16-byte aligned blocks, makes 0x1000 and 0x1010 differ by one
    // before the multiply spreads them. The shift keeps the top 21 bits, to match the 2^21 slots.
    return (reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - 21);
}

void RememberLive(void* p, size_t bytes) {
    // liveUsed counts inserts since the last print and is not lowered on delete. Stopping at about
    // half the slots leaves empty ones, which the probe loops need in order to end.
    if (liveUsed * 2 > LiveSlots) return;
    const int stack = Record(liveStacks, liveStackCount);
    for (size_t i = SlotOf(p);; i = (i + 1) & (LiveSlots - 1))
        if (!liveBlocks[i].p || liveBlocks[i].p == Tombstone) {
            liveBlocks[i] = {p, stack, static_cast<uint32_t>(bytes)};
            ++liveUsed;
            return;
        }
}

void ForgetLive(void* p) {
    for (size_t i = SlotOf(p); liveBlocks[i].p; i = (i + 1) & (LiveSlots - 1))
        if (liveBlocks[i].p == p) {
            // A null here would cut the probe path: a block that hashed to slot 5 but was stored
            // in 6 could not be found once 5 was empty.
            liveBlocks[i].p = Tombstone;
            return;
        }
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
        PrintStack(out, stacks[i]);
    }
    stackCount = 0;
    tracing.store(was);
}

void TraceLiveAllocations(bool on) {
    if (on) {
        void* warm[1];
        backtrace(warm, 1);
        // Stays on, since remembered blocks may be deleted after tracing stops; until the first
        // trace, delete skips the lookup.
        anyLive.store(true);
    }
    tracingLive.store(on, std::memory_order_relaxed);
}

void PrintLiveAllocationStacks(std::FILE* out) {
    const bool was = tracingLive.exchange(false);
    // Per stack: blocks still live and their bytes, kept in the stack's `hits` and a side array.
    static std::array<uint64_t, 4096> bytes;
    static std::array<uint64_t, 4096> blocks;
    bytes.fill(0);
    blocks.fill(0);
    for (LiveBlock& b : liveBlocks) {
        if (b.p && b.p != Tombstone && b.stack >= 0) {
            bytes[static_cast<size_t>(b.stack)] += b.bytes;
            ++blocks[static_cast<size_t>(b.stack)];
        }
        // Clears tombstones too, so liveUsed can restart at 0; a later delete of a listed block
        // finds no entry and changes nothing.
        b = {};
    }
    liveUsed = 0;
    static std::array<size_t, 4096> order;
    for (size_t i = 0; i < liveStackCount; ++i)
        order[i] = i;
    // Sorts indices, since the totals are looked up by stack index; the loop below can then stop
    // at the first stack without live bytes.
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(liveStackCount),
              [](size_t a, size_t b) { return bytes[a] > bytes[b]; });
    for (size_t k = 0; k < liveStackCount && bytes[order[k]] > 0; ++k) {
        std::fprintf(out, "== %llu bytes in %llu live blocks from\n",
                     static_cast<unsigned long long>(bytes[order[k]]),
                     static_cast<unsigned long long>(blocks[order[k]]));
        PrintStack(out, liveStacks[order[k]]);
    }
    liveStackCount = 0;
    tracingLive.store(was);
}

void* operator new(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && !recording) Record(stacks, stackCount);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) {
        // Delete can ask for this same figure, so what is added here is what is subtracted there.
        const size_t usable = malloc_usable_size(p);
        live.fetch_add(static_cast<int64_t>(usable), std::memory_order_relaxed);
        if (tracingLive.load(std::memory_order_relaxed) && !recording) RememberLive(p, usable);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    if (p) live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    // Must precede the free, after which the address may be handed out again for a new block.
    if (p && anyLive.load(std::memory_order_relaxed) && !recording) ForgetLive(p);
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
