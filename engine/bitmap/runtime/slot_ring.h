#pragma once
// A ring of fixed-size buffers held in one block aligned to 32 bytes. Each buffer lends itself
// to at most one owner at a time; the owner keeps a link to it, and that link is cleared whenever
// the ring takes the buffer back (the oldest buffer when the ring is full, a re-size, the end of
// the process). The render caches' tile-group cache and the display cache's buffers are rings.
// Process-wide and unlocked like the tile pools: one thread at a time.

#include <cstddef>
#include <cstdint>

namespace JQ {

class SlotRing {
  public:
    explicit SlotRing(size_t slotBytes);
    ~SlotRing();
    SlotRing(const SlotRing&) = delete;
    SlotRing& operator=(const SlotRing&) = delete;

    // Gives the ring n buffers: every owner loses its link, the old block is freed, and for
    // n >= 1 a new block is allocated. Nothing happens when n equals the capacity.
    void resize(int32_t n);
    // Lends the next buffer to the owner whose link is *ownerLink (set to the buffer here);
    // when the ring is full the oldest loan is taken back first. Null with no buffers.
    void* acquire(void** ownerLink);
    // Ends a loan early: the buffer's owner link is forgotten (the owner clears its own).
    void release(const void* buffer);

    int32_t capacity() const { return capacity_; }
    size_t slotBytes() const { return slotBytes_; }
    void* slot(int32_t i) const { return slots_ + static_cast<size_t>(i) * slotBytes_; }
    // The link of the owner of slot i, or null when the slot is free.
    void** ownerOf(int32_t i) const { return owners_[i]; }

  private:
    void clearOwners();
    int32_t indexOf(const void* buffer) const;

    size_t slotBytes_;
    void* raw_ = nullptr;
    uint8_t* slots_ = nullptr;
    void*** owners_ = nullptr;  // one owner link per slot
    int32_t head_ = 0;
    int32_t tail_ = 0;
    int32_t capacity_ = 0;
};

// The tile-group cache of the render caches: buffers of 65,552 bytes, 20 until the application
// sets its size (JQGlobal::setTileGroupCacheSize).
SlotRing& tileGroupCache();
// The display cache's pool: buffers of 18,456 bytes, sized by its user.
SlotRing& displaySlotPool();

inline constexpr size_t kTileGroupBytes = 65552;
inline constexpr size_t kDisplaySlotBytes = 18456;

}  // namespace JQ
