/*
 * Appends written bytes to one vector and serves reads from a separate cursor, so reading neither
 * removes bytes nor disturbs later writes.
 */
#include "engine/storage/archive/buff_arc.h"

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

BuffArc::BuffArc(int32_t initialCapacity, int32_t step) : growthStep(step) {
    if (initialCapacity > 0) buffer_.reserve(static_cast<size_t>(initialCapacity));
}

int32_t BuffArc::write(const void* source, int32_t n) {
    if (n <= 0) return 0;
    const size_t used = buffer_.size();
    // Reserves growthStep beyond the need, to spare following small writes a reallocation: 90
    // bytes used, 20 to write and a step of 50 reserve 160.
    if (used + static_cast<size_t>(n) > buffer_.capacity()) {
        buffer_.reserve(used + static_cast<size_t>(n) + static_cast<size_t>(growthStep));
    }
    buffer_.resize(used + static_cast<size_t>(n));
    if (source) copyBytes(buffer_.data() + used, source, n);
    return n;
}

int32_t BuffArc::read(void* destination, int32_t n) {
    if (n <= 0) return 0;
    if (n > remaining()) throwError(errMalformed);
    copyBytes(destination, buffer_.data() + readPosition, n);
    readPosition += n;
    return n;
}

}  // namespace JQ
