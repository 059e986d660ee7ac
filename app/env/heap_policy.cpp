#include "app/env/heap_policy.h"

#include <malloc.h>

#include <mutex>

void keepFreedTileMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Fixed values also end the library's own adjustment of the two thresholds.
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMappedFrom));
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeBytes));
    });
}
