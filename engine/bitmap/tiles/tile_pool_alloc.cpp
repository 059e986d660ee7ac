/*
 * Forwards the tile layer's allocations and frees to the library allocator.
 */
#include "engine/bitmap/tiles/tile_pool_alloc.h"

#include "engine/bitmap/runtime/jq_allocator.h"

namespace JQ {

void* tileAlloc(size_t bytes) {
    return allocMemory(bytes);
}

void tileFree(void* p) {
    freeMemory(p);
}

}  // namespace JQ
