#include "engine/bitmap/runtime/jq_allocator.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"

namespace JQ {
namespace {

class CHeap final : public Heap {
  public:
    constexpr CHeap() = default;
    void* allocate(size_t size) override { return std::malloc(size); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, size); }
    void release(void* block) override { std::free(block); }
};

constinit CHeap g_cHeap;

constexpr size_t kHugePage = size_t{2} << 20;

// Mapped apart from the heap and aligned to 2 MiB, so that the kernel can back the region with
// huge pages: a first touch then costs one fault per 2 MiB instead of one per 4 KiB.
void* mapRegion(size_t size) {
    const size_t span = size + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    const size_t head = aligned - start;
    if (head) munmap(mapped, head);
    if (span - head - size) munmap(reinterpret_cast<void*>(aligned + size), span - head - size);
    auto* region = reinterpret_cast<void*>(aligned);
    madvise(region, size, MADV_HUGEPAGE);  // only a hint: without it, plain pages
    return region;
}

void unmapRegion(const Region& region) {
    munmap(region.base, region.size);
}

// Under AddressSanitizer regions come from the heap it watches, so that it still sees the tile
// memory's use after release and its leaks.
#if defined(LUMICRAFT_ADDRESS_SANITIZER)
constexpr bool kMapRegions = false;
#else
constexpr bool kMapRegions = true;
#endif
constinit Heap* g_heap = nullptr;  // null: the C library heap
// The UI thread and the filter worker may both run out of memory: each block is given back by
// exactly one of them.
constinit std::atomic<void*> g_reserveBlocks[3] = {nullptr, nullptr, nullptr};
constinit std::atomic<int32_t> g_reserveUsed = 0;
constinit bool g_cleanupRegistered = false;

Heap& heap() {
    return g_heap ? *g_heap : g_cHeap;
}

// A zero size would let malloc answer null (and realloc free the block): ask for one byte.
size_t atLeastOne(size_t size) {
    return size ? size : 1;
}

// Emptied regions kept for reuse. The UI thread and the filter worker may both fail an
// allocation and release them. Plain storage without a destructor: static owners of regions
// give theirs back during exit.
struct KeptRegions {
    static constexpr size_t kMaxCount = 256;
    std::mutex lock;
    Region regions[kMaxCount];
    size_t count = 0;
    size_t bytes = 0;
};
constinit KeptRegions g_kept;

bool takeKeptRegion(size_t size, Region& out) {
    std::lock_guard guard(g_kept.lock);
    for (size_t i = g_kept.count; i-- > 0;) {
        const Region& r = g_kept.regions[i];
        if (r.size < size) continue;
        out = r;
        g_kept.bytes -= r.size;
        g_kept.regions[i] = g_kept.regions[--g_kept.count];
        return true;
    }
    return false;
}

// Only the C library heap gains from unmapping kept regions.
bool spareKeptRegions() {
    return &heap() == &g_cHeap && releaseKeptRegions() != 0;
}

bool mapsRegions() {
    return kMapRegions && &heap() == &g_cHeap;
}

enum class Ask { allocate, resize, region };

void* tryHeap(void* block, size_t size, Ask ask) {
    switch (ask) {
        case Ask::resize:
            return heap().reallocate(block, size);
        case Ask::region:
            return mapsRegions() ? mapRegion(size) : heap().allocate(size);
        case Ask::allocate:
            break;
    }
    return heap().allocate(size);
}

void* withReserve(void* block, size_t size, Ask ask) {
    size = atLeastOne(size);
    for (;;) {
        if (void* p = tryHeap(block, size, ask)) return p;
        if (spareKeptRegions()) continue;
        JQGlobal::Env* env = JQGlobal::environment();
        if (env && env->freeMemory(size) != 0) continue;
        int32_t used = g_reserveUsed.load();
        if (used < 3) {
            if (g_reserveUsed.compare_exchange_strong(used, used + 1)) {
                heap().release(g_reserveBlocks[used].exchange(nullptr));
                if (env) env->warnMemory(1, used + 1, 3);
            }
            continue;
        }
        if (env) env->warnMemory(2, 0, 0);
        throwError(errMemory);
    }
}

void* withoutReserve(void* block, size_t size, Ask ask) {
    size = atLeastOne(size);
    for (;;) {
        if (void* p = tryHeap(block, size, ask)) return p;
        if (spareKeptRegions()) continue;
        JQGlobal::Env* env = JQGlobal::environment();
        // Before start-up there is nobody to ask: give up at once.
        if (!env) throwError(errMemory);
        if (env->freeMemory(size) != 0) continue;
        env->warnMemory(0, 0, 0);
        throwError(errMemory);
    }
}

void freeReserveBlocks() {
    for (auto& b : g_reserveBlocks) heap().release(b.exchange(nullptr));
}

}  // namespace

Heap& cHeap() {
    return g_cHeap;
}

Heap* setHeap(Heap* h) {
    Heap* old = &heap();
    g_heap = (h == &g_cHeap) ? nullptr : h;
    return old;
}

void* allocMemory(size_t size) {
    return withReserve(nullptr, size, Ask::allocate);
}
void* reallocMemory(void* block, size_t size) {
    return withReserve(block, size, Ask::resize);
}
void* allocMemoryNoReserve(size_t size) {
    return withoutReserve(nullptr, size, Ask::allocate);
}
void* reallocMemoryNoReserve(void* block, size_t size) {
    return withoutReserve(block, size, Ask::resize);
}

Region allocRegion(size_t size) {
    Region region;
    // A test's heap sees every region asked of it.
    if (mapsRegions() && takeKeptRegion(size, region)) return region;
    region.mapped = mapsRegions();
    region.base = withReserve(nullptr, size, Ask::region);
    region.size = size;
    return region;
}

Region tryAllocRegion(size_t size) {
    Region region;
    if (mapsRegions() && takeKeptRegion(size, region)) return region;
    region.mapped = mapsRegions();
    region.base = tryHeap(nullptr, atLeastOne(size), Ask::region);
    region.size = region.base ? size : 0;
    return region;
}

void freeRegion(const Region& region) {
    if (!region.base) return;
    {
        std::lock_guard guard(g_kept.lock);
        if (!region.mapped) {
            heap().release(region.base);
            return;
        }
        if (g_kept.count < KeptRegions::kMaxCount &&
            g_kept.bytes + region.size <= kKeptRegionBytes) {
            g_kept.regions[g_kept.count++] = region;
            g_kept.bytes += region.size;
            return;
        }
    }
    unmapRegion(region);
}

size_t releaseKeptRegions() {
    size_t bytes = 0;
    for (;;) {
        Region r;
        {
            std::lock_guard guard(g_kept.lock);
            if (g_kept.count == 0) return bytes;
            r = g_kept.regions[--g_kept.count];
            g_kept.bytes -= r.size;
        }
        unmapRegion(r);
        bytes += r.size;
    }
}
void freeMemory(void* block) {
    heap().release(block);
}

void allocReserveBlocks() {
    bool complete = true;
    for (int i = 0; i < 3; ++i) {
        void* block = heap().allocate(kReserveBlockSizes[i]);
        g_reserveBlocks[i].store(block);
        if (!block) complete = false;
    }
    if (!complete) {
        freeReserveBlocks();
        std::_Exit(0);
    }
    if (!g_cleanupRegistered) {
        g_cleanupRegistered = true;
        std::atexit(freeReserveBlocks);
    }
}

int32_t reserveUsed() {
    return g_reserveUsed;
}

bool reserveBlockHeld(int i) {
    return i >= 0 && i < 3 && g_reserveBlocks[i] != nullptr;
}

void resetReserveForTesting() {
    freeReserveBlocks();
    g_reserveUsed = 0;
}

}  // namespace JQ
