#include "engine/bitmap/runtime/jq_allocator.h"

#include <atomic>
#include <cstdlib>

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

void* tryHeap(void* block, size_t size, bool resize) {
    return resize ? heap().reallocate(block, size) : heap().allocate(size);
}

void* withReserve(void* block, size_t size, bool resize) {
    size = atLeastOne(size);
    for (;;) {
        if (void* p = tryHeap(block, size, resize)) return p;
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

void* withoutReserve(void* block, size_t size, bool resize) {
    size = atLeastOne(size);
    for (;;) {
        if (void* p = tryHeap(block, size, resize)) return p;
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
    return withReserve(nullptr, size, false);
}
void* reallocMemory(void* block, size_t size) {
    return withReserve(block, size, true);
}
void* allocMemoryNoReserve(size_t size) {
    return withoutReserve(nullptr, size, false);
}
void* reallocMemoryNoReserve(void* block, size_t size) {
    return withoutReserve(block, size, true);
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
