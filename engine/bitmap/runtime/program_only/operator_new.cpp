// The program's global operator new and delete go through the library allocator, so the
// framework's own allocations share the host fallback and the memory reserve.

#include <cstddef>
#include <new>

#include "engine/bitmap/runtime/jq_allocator.h"

void* operator new(std::size_t size) {
    return JQ::allocMemory(size);
}
void* operator new[](std::size_t size) {
    return JQ::allocMemory(size);
}
void operator delete(void* block) noexcept {
    JQ::freeMemory(block);
}
void operator delete[](void* block) noexcept {
    JQ::freeMemory(block);
}
void operator delete(void* block, std::size_t) noexcept {
    JQ::freeMemory(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    JQ::freeMemory(block);
}
