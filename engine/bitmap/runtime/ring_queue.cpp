/*
 * Keeps entries in one allocated block used as a ring: push writes at tail, pop reads at head, and
 * both wrap to slot 0 at capacity. When room runs short, regrow copies the entries into a larger
 * block, oldest first from slot 0.
 */
#include "engine/bitmap/runtime/ring_queue.h"

#include <algorithm>
#include <climits>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

// A negative growth step counts as 0; without a positive initial capacity the first block comes
// from push or reserve.
RingQueue::RingQueue(int32_t initialCapacity, int32_t growthStep) : step(std::max(growthStep, 0)) {
    if (initialCapacity > 0) {
        entries = static_cast<RingEntry*>(allocMemory(sizeof(RingEntry) * initialCapacity));
        capacity = initialCapacity;
    }
}

RingQueue::~RingQueue() {
    freeMemory(entries);
}

void RingQueue::regrow(int32_t newCapacity) {
    // Allocated before anything changes, so a failed growth leaves the queue as it was.
    auto* fresh = static_cast<RingEntry*>(allocMemory(sizeof(RingEntry) * newCapacity));
    copyRingInOrder(entries, head, count, capacity, fresh);
    freeMemory(entries);
    entries = fresh;
    capacity = newCapacity;
    head = 0;
    tail = count;
}

int32_t RingQueue::push(const RingEntry& entry) {
    // Grows when this entry would take the last slot: capacity 4 with 3 held and step 3 becomes 8.
    if (count + 1 >= capacity) {
        const int64_t grown = int64_t{capacity} + step + 1;
        // Keeps the block's byte size within int32_t; the sum is 64-bit so it cannot wrap first.
        if (grown > INT32_MAX / static_cast<int64_t>(sizeof(RingEntry))) throwError(errMemory);
        regrow(static_cast<int32_t>(grown));
    }
    entries[tail] = entry;
    tail = (tail + 1 == capacity) ? 0 : tail + 1;
    return ++count;
}

int32_t RingQueue::reserve(int32_t n) {
    if (int64_t{n} + count < capacity) return capacity;
    const int64_t grown = int64_t{n} + capacity + step;
    if (grown > INT32_MAX / static_cast<int64_t>(sizeof(RingEntry))) throwError(errMemory);
    regrow(static_cast<int32_t>(grown));
    return capacity;
}

bool RingQueue::pop(RingEntry& out) {
    if (count == 0) return false;
    out = entries[head];
    head = (head + 1 == capacity) ? 0 : head + 1;
    if (--count == 0) head = tail = 0;
    return true;
}

}  // namespace JQ
