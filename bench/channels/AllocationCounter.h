#pragma once
// Heap allocations made through the global operator new since the program started.
#include <cstdint>
#include <cstdio>

uint64_t Allocations();
// Bytes held by blocks from the global operator new that are not deleted yet.
int64_t LiveHeapBytes();

// While on, the call stack of every allocation is recorded (the first 4,096 distinct ones).
void TraceAllocations(bool on);
// The stacks recorded since the last call, most frequent first; names need the program
// linked with -rdynamic (pipe through c++filt to demangle them).
void PrintAllocationStacks(std::FILE* out);

// While on, every block allocated is remembered with its call stack until it is deleted (on or
// off), so that what a stretch of the run left on the heap can be listed.
void TraceLiveAllocations(bool on);
// The stacks of the remembered blocks not deleted yet, most bytes first; forgets them.
void PrintLiveAllocationStacks(std::FILE* out);
