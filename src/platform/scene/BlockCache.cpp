/*
 * Rounds requests up to multiples of 16 bytes and keeps returned blocks in linked lists, one per
 * size and thread. Take pops a block or asks the heap; Give pushes it onto the calling thread's
 * list, whichever thread took it.
 */
#include "platform/scene/BlockCache.h"

#include <array>

namespace Platform::BlockCache {
namespace {
static_assert(Granule % alignof(std::max_align_t) == 0);

// The link is stored in the free block itself, so keeping blocks costs no extra memory.
struct Block {
    Block* next;
};

struct Lists {
    std::array<Block*, Largest / Granule> heads{};
    // Set once the thread's lists are gone: blocks given back later (by statics at exit) go
    // straight to the heap.
    bool closed = false;
    ~Lists() {
        closed = true;
        for (Block*& head : heads)
            while (Block* b = head) {
                head = b->next;
                ::operator delete(b);
            }
    }
};

Lists& ThreadLists() {
    static thread_local Lists lists;
    return lists;
}

// 17 bytes give class 1, a 32-byte block; 1024 give 63, the last list. Zero would wrap around, so
// callers rule it out first.
size_t ClassOf(size_t bytes) {
    return (bytes + Granule - 1) / Granule - 1;
}
} // namespace

void* Take(size_t bytes) {
    if (bytes == 0 || bytes > Largest) return ::operator new(bytes ? bytes : 1);
    const size_t c = ClassOf(bytes);
    Lists& lists = ThreadLists();
    if (Block* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * Granule);
}

void Give(void* block, size_t bytes) noexcept {
    if (!block) return;
    Lists& lists = ThreadLists();
    if (bytes == 0 || bytes > Largest || lists.closed) {
        ::operator delete(block);
        return;
    }
    Block* b = static_cast<Block*>(block);
    const size_t c = ClassOf(bytes);
    b->next = lists.heads[c];
    lists.heads[c] = b;
}

} // namespace Platform::BlockCache
