/*
 * Passes tile memory requests to the library allocator; release them with tileFree.
 */
#include "engine/bitmap/tile_pool_alloc.h"

#include "engine/bitmap/jq_allocator.h"

namespace JQ {

void* tileAlloc(size_t bytes) {
    return allocMemory(bytes);
}

void tileFree(void* p) {
    freeMemory(p);
}

}  // namespace JQ
