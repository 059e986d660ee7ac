/*
 * Gives each run one large anonymous mapping and keeps at most one finished mapping for a later
 * run. A block takes the kept mapping or makes a new one, deals out buffers from front to back,
 * and on destruction passes the mapping to the keeper or unmaps it. The keeper is shared by the
 * whole process, and its fields are read and changed under its lock. bytesFor and takeBytes must
 * use the same arithmetic, or a block sized by the first runs out in the second.
 */
#include "engine/filter/buffered/filter_buff_memory.h"

#include <sys/mman.h>

#include <mutex>
#include <utility>

#include "engine/bitmap/runtime/jq_err.h"

#if defined(LUMICRAFT_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define FILTER_BUFF_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FILTER_BUFF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FILTER_BUFF_POISON(p, n) ((void)(p), (void)(n))
#define FILTER_BUFF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace JQ::Pinsel {

namespace {

constexpr size_t kMemoryHugePage = size_t{2} << 20;
constexpr size_t kMemoryLine = 64;
constexpr size_t kMemoryGuard = 64;
// A larger block goes back to the system when its run ends.
constexpr size_t kMemoryKeptLimit = size_t{1} << 30;

size_t memoryRoundUp(size_t v, size_t to) {
    return (v + to - 1) / to * to;
}

// The spare mapping; base and size are exchanged together, so base is null when size is 0.
struct MemoryKeeper {
    std::mutex lock;
    std::byte* base = nullptr;
    size_t size = 0;
};

// Never destroyed: a run on a worker thread may end after the statics are gone.
MemoryKeeper& memoryKeeper() {
    static MemoryKeeper* keeper = new MemoryKeeper;
    return *keeper;
}

// A fresh mapping of bytes (a multiple of the huge page) starting on a huge page; null when the
// system refuses it.
std::byte* memoryMap(size_t bytes) {
    // One huge page more than needed guarantees an aligned start inside the mapping, and both ends
    // are trimmed. For 4 MiB mapped at an address 1 MiB below a boundary, the span is 6 MiB, and 1
    // MiB goes at the head and 1 MiB at the tail.
    const size_t span = bytes + kMemoryHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::byte*>(raw);
    const auto address = reinterpret_cast<uintptr_t>(start);
    const size_t head = memoryRoundUp(address, kMemoryHugePage) - address;
    if (head) munmap(start, head);
    const size_t tail = span - head - bytes;
    if (tail) munmap(start + head + bytes, tail);
    // This is advice to the kernel; if it is refused, the mapping still works with ordinary pages,
    // so the result is not checked.
    madvise(start + head, bytes, MADV_HUGEPAGE);
    return start + head;
}

void memoryUnmap(std::byte* base, size_t bytes) {
    if (base) munmap(base, bytes);
}

}  // namespace

FilterBuffBlock::FilterBuffBlock(size_t bytes) {
    // A request for 0 bytes still gets one huge page.
    const size_t wanted = memoryRoundUp(bytes == 0 ? 1 : bytes, kMemoryHugePage);
    MemoryKeeper& keeper = memoryKeeper();
    {
        std::lock_guard hold(keeper.lock);
        if (keeper.base && keeper.size >= wanted) {
            // Taking the block empties the keeper, so a run that starts meanwhile maps its own.
            // The size taken over can exceed what was wanted.
            base_ = std::exchange(keeper.base, nullptr);
            size_ = std::exchange(keeper.size, 0);
        } else {
            // Too small for this run: a larger block takes its place afterwards.
            memoryUnmap(std::exchange(keeper.base, nullptr), std::exchange(keeper.size, 0));
        }
    }
    if (!base_) {
        base_ = memoryMap(wanted);
        if (!base_) throwError(errMemory);
        size_ = wanted;
    }
    // The whole block starts poisoned, and takeBytes opens exactly the bytes it hands out.
    FILTER_BUFF_POISON(base_, size_);
}

FilterBuffBlock::~FilterBuffBlock() {
    giveBack();
}

FilterBuffBlock::FilterBuffBlock(FilterBuffBlock&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      used_(std::exchange(other.used_, 0)) {}

FilterBuffBlock& FilterBuffBlock::operator=(FilterBuffBlock&& other) noexcept {
    if (this != &other) {
        // The block held so far must go first, or its mapping would be lost when base_ is
        // overwritten.
        giveBack();
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
        used_ = std::exchange(other.used_, 0);
    }
    return *this;
}

void FilterBuffBlock::giveBack() {
    if (!base_) return;
    // The poison must be lifted before the addresses go to another run or back to the system.
    FILTER_BUFF_UNPOISON(base_, size_);
    std::byte* base = std::exchange(base_, nullptr);
    const size_t size = std::exchange(size_, 0);
    used_ = 0;
    if (size > kMemoryKeptLimit) {
        memoryUnmap(base, size);
        return;
    }
    MemoryKeeper& keeper = memoryKeeper();
    std::lock_guard hold(keeper.lock);
    // One block is kept: the larger serves more runs.
    if (keeper.base && keeper.size >= size) {
        memoryUnmap(base, size);
        return;
    }
    // The new block moves in and the smaller one it replaces is unmapped; with an empty keeper the
    // old base is null and nothing happens.
    memoryUnmap(std::exchange(keeper.base, base), std::exchange(keeper.size, size));
}

std::byte* FilterBuffBlock::takeBytes(size_t bytes) {
    const size_t at = memoryRoundUp(used_, kMemoryLine);
    // The guard counted after the last buffer can put used_ past size_, so at is tested first;
    // otherwise size_ - at would wrap to a huge number.
    if (at > size_ || bytes > size_ - at) throwError(errMemory);
    used_ = at + bytes + kMemoryGuard;
    FILTER_BUFF_UNPOISON(base_ + at, bytes);
    return base_ + at;
}

std::span<uint16_t> FilterBuffBlock::take16(size_t count) {
    return {reinterpret_cast<uint16_t*>(takeBytes(count * sizeof(uint16_t))), count};
}

std::span<uint8_t> FilterBuffBlock::take8(size_t count) {
    return {reinterpret_cast<uint8_t*>(takeBytes(count)), count};
}

size_t FilterBuffBlock::bytesFor(std::span<const size_t> bufferBytes) {
    size_t used = 0;
    // Two buffers of 100 bytes need 356: the first ends at 164 with its guard, the second starts
    // at 192.
    for (size_t bytes : bufferBytes) used = memoryRoundUp(used, kMemoryLine) + bytes + kMemoryGuard;
    return used;
}

void releaseFilterBuffMemory() {
    MemoryKeeper& keeper = memoryKeeper();
    std::lock_guard hold(keeper.lock);
    // A block held by a run in progress is not in the keeper and is not affected.
    memoryUnmap(std::exchange(keeper.base, nullptr), std::exchange(keeper.size, 0));
}

size_t keptFilterBuffBytes() {
    MemoryKeeper& keeper = memoryKeeper();
    std::lock_guard hold(keeper.lock);
    return keeper.size;
}

}  // namespace JQ::Pinsel
