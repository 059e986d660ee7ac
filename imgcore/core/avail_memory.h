// How much memory the system has free, for readers that size their bands by it.
#pragma once

#include <cstdint>

// Kind 1 the free swap, kind 2 the free address space of the process, any other kind the
// free physical memory; in units of `unit` bytes when unit is positive, else in bytes.
int64_t availMemory(int64_t unit, int kind);
