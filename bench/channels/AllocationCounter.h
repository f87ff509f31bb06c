#pragma once
// Heap allocations made through the global operator new since the program started.
#include <cstdint>

uint64_t Allocations();
