/*
 * Lends fixed-size buffers out of one aligned block in ring order and writes null through the
 * borrower's link when a buffer is taken back. owners_ runs parallel to the slots; acquire() moves
 * tail_ and, when that meets head_, evicts the oldest loan. resize() ends every loan before it
 * rebuilds the block. Two process-wide rings are built on first use.
 */
#include "engine/bitmap/runtime/slot_ring.h"

#include <cstring>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_global.h"

namespace JQ {

namespace {

constexpr uintptr_t kAlign = 32;

}  // namespace

SlotRing::SlotRing(size_t slotBytes) : slotBytes_(slotBytes) {}

SlotRing::~SlotRing() {
    resize(0);
}

void SlotRing::clearOwners() {
    for (int32_t i = 0; i < capacity_; ++i) {
        if (owners_[i]) *owners_[i] = nullptr;
        owners_[i] = nullptr;
    }
}

void SlotRing::resize(int32_t n) {
    if (n < 0) n = 0;
    if (n == capacity_) return;
    // Has to run before owners_ is freed. It writes null through each link, so a borrower's
    // pointer variable must outlive its loan or be released first.
    clearOwners();
    freeMemory(raw_);
    freeMemory(owners_);
    raw_ = nullptr;
    slots_ = nullptr;
    owners_ = nullptr;
    capacity_ = 0;
    head_ = tail_ = 0;
    if (n < 1) return;

    // The extra kAlign bytes leave room to round the start up to a multiple of 32 without the last
    // slot running past the block.
    raw_ = allocMemory(static_cast<size_t>(n) * slotBytes_ + kAlign);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(raw_) + kAlign - 1) & ~(kAlign - 1);
    slots_ = reinterpret_cast<uint8_t*>(start);
    owners_ = static_cast<void***>(allocMemory(static_cast<size_t>(n) * sizeof(void**)));
    std::memset(owners_, 0, static_cast<size_t>(n) * sizeof(void**));
    capacity_ = n;
}

void* SlotRing::acquire(void** ownerLink) {
    if (capacity_ == 0) return nullptr;
    const int32_t taken = tail_;
    tail_ = (tail_ + 1) % capacity_;
    // With 3 slots, the third call takes slot 2, wraps tail_ to 0, meets head_ and clears slot 0's
    // owner, leaving two live loans.
    if (tail_ == head_) {
        // Full: the oldest loan goes back first.
        if (owners_[head_]) *owners_[head_] = nullptr;
        owners_[head_] = nullptr;
        head_ = (head_ + 1) % capacity_;
    }
    if (owners_[taken]) *owners_[taken] = nullptr;
    owners_[taken] = ownerLink;
    void* buffer = slot(taken);
    if (ownerLink) *ownerLink = buffer;
    return buffer;
}

// Returns -1 for a pointer below the block, past its last slot or not at the start of a slot,
// which lets release() ignore it.
int32_t SlotRing::indexOf(const void* buffer) const {
    const auto* p = static_cast<const uint8_t*>(buffer);
    if (!slots_ || p < slots_) return -1;
    const size_t offset = static_cast<size_t>(p - slots_);
    if (offset % slotBytes_ != 0 || offset / slotBytes_ >= static_cast<size_t>(capacity_))
        return -1;
    return static_cast<int32_t>(offset / slotBytes_);
}

// Neither head_ nor tail_ moves, so the slot is lent again only when tail_ comes round to it.
void SlotRing::release(const void* buffer) {
    const int32_t i = indexOf(buffer);
    if (i >= 0) owners_[i] = nullptr;
}

SlotRing& displaySlotPool() {
    static SlotRing ring(kDisplaySlotBytes);
    return ring;
}

SlotRing& tileGroupCache() {
    static SlotRing& ring = []() -> SlotRing& {
        static SlotRing r(kTileGroupBytes);
        // The callback re-enters tileGroupCache(), so it must not run before this initializer has
        // returned; the size already applied is therefore set on r directly.
        JQGlobal::setTileGroupCacheResizer([](int32_t count) { tileGroupCache().resize(count); });
        // A size already applied before the ring was first used still holds.
        if (!JQGlobal::tileGroupCachePending()) r.resize(JQGlobal::tileGroupCacheWanted());
        return r;
    }();
    return ring;
}

}  // namespace JQ
