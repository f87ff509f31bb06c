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
