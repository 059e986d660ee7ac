#pragma once
// Growable first-in first-out queue of 20-byte entries (five 32-bit words whose meaning the
// user sets). Invariant: the entries held run from head in ring order and
// tail == (head + count) mod capacity.

#include <algorithm>
#include <cstdint>

namespace JQ {

// Copies the count entries held from head, in ring order, to the start of out.
template <class T>
void copyRingInOrder(const T* entries, int32_t head, int32_t count, int32_t capacity, T* out) {
    const int32_t firstRun = std::min(count, capacity - head);
    std::copy_n(entries + head, firstRun, out);
    std::copy_n(entries, count - firstRun, out + firstRun);
}

struct RingEntry {
    int32_t words[5];
};
static_assert(sizeof(RingEntry) == 20);

class RingQueue {
  public:
    int32_t head = 0;
    int32_t tail = 0;
    RingEntry* entries = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t step = 0;

    RingQueue(int32_t initialCapacity, int32_t growthStep);
    ~RingQueue();
    RingQueue(const RingQueue&) = delete;
    RingQueue& operator=(const RingQueue&) = delete;

    // Appends a copy of the entry; returns the new count.
    int32_t push(const RingEntry& entry);
    // Makes room for n more entries; returns the capacity.
    int32_t reserve(int32_t n);
    // Takes the oldest entry; false when empty.
    bool pop(RingEntry& out);
    bool empty() const { return count == 0; }

  private:
    // Moves the held entries, oldest first, to the start of a new block of newCapacity.
    void regrow(int32_t newCapacity);
};

}  // namespace JQ
