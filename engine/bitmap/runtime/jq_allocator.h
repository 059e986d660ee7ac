#pragma once
// The library allocator. No function here returns null: when the heap fails, the host is asked
// to release memory, then (allocMemory only) the three reserve blocks are given back one by one
// with a warning, and finally JQ::Err 100001 is thrown.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JQ {

// The heap under the allocator; the C library heap unless a test installs another.
class Heap {
  public:
    virtual ~Heap() = default;
    virtual void* allocate(size_t size) = 0;                 // null on failure
    virtual void* reallocate(void* block, size_t size) = 0;  // null on failure, block kept
    virtual void release(void* block) = 0;                   // null allowed
};

// The C library heap (malloc, realloc, free).
Heap& cHeap();
// Installs a heap (null restores the C library heap) and returns the previous one.
Heap* setHeap(Heap* heap);

void* allocMemory(size_t size);
void* reallocMemory(void* block, size_t size);
// Without the reserve: raw pixel and row buffers.
void* allocMemoryNoReserve(size_t size);
void* reallocMemoryNoReserve(void* block, size_t size);
inline void* allocBuffer(size_t size) {
    return allocMemoryNoReserve(size);
}
void freeMemory(void* block);

// A large region for the pools. Under the C library heap it is mapped apart, 2 MiB-aligned and
// advised for huge pages; under another heap (a test's) it is a plain block of that heap.
struct Region {
    void* base = nullptr;
    size_t size = 0;
    bool mapped = false;
};
// A region of size bytes (a multiple of 4096) with the failure path of allocMemory. An emptied
// mapped region given back earlier to freeRegion is handed out again first.
Region allocRegion(size_t size);
// The same without the reserve, warnings or error: an empty region when the memory is not there.
Region tryAllocRegion(size_t size);
// Keeps a mapped region for the next allocRegion while the kept regions stay
// within kKeptRegionBytes (freed tile memory stays with the process for the next document, as
// the heap keeps it), else unmaps it; a block region goes back to the heap like freeMemory. Kept
// regions go back to the system before a failed allocation of the C library heap asks the host to
// free memory.
void freeRegion(const Region& region);
inline constexpr size_t kKeptRegionBytes = size_t{512} << 20;
// Unmaps every kept region; returns the bytes given back.
size_t releaseKeptRegions();

// Owner of a buffer taken from allocBuffer: gives it back through freeMemory.
struct FreeMemory {
    void operator()(void* block) const { freeMemory(block); }
};
template <typename T>
using BufferPtr = std::unique_ptr<T[], FreeMemory>;

// Rounds a pointer up to a multiple of 32 bytes (blocks allocated 32 bytes larger).
template <typename T = void>
T* alignTo32(void* p) {
    const auto v = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<T*>((v + 31) & ~static_cast<uintptr_t>(31));
}

// Reserve blocks of 3,000,000, 2,000,000 and 1,000,000 bytes. Ends the process with exit code 0
// when any of them cannot be had. Held blocks are freed at process exit.
inline constexpr size_t kReserveBlockSizes[3] = {3000000, 2000000, 1000000};
void allocReserveBlocks();
// Number of reserve blocks already given back (0 .. 3); only grows during a run.
int32_t reserveUsed();
// Whether reserve block i is still held.
bool reserveBlockHeld(int i);
// Frees every held block and sets the count back to 0: for tests only.
void resetReserveForTesting();

}  // namespace JQ
