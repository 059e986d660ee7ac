#include "engine/bitmap/runtime/arc_short_array.h"

#include <algorithm>

namespace JQ {

void writeShortArray(const Array<uint16_t>& array, ARCBase& archive) {
    archive.writeInt(array.count);
    archive.writeInt(array.growBy);
    // Values one by one in little-endian order, in blocks to keep the writes few.
    uint8_t block[1024];
    int32_t i = 0;
    while (i < array.count) {
        const int32_t n = std::min<int32_t>(array.count - i, sizeof block / 2);
        for (int32_t k = 0; k < n; ++k) storeLE16(block + 2 * k, array.data[i + k]);
        archive.write(block, 2 * n);
        i += n;
    }
}

void readShortArray(Array<uint16_t>& array, ARCBase& archive) {
    int32_t count = 0;
    int32_t growBy = 0;
    archive.readInt(count);
    archive.readInt(growBy);
    if (growBy < 0 || growBy > kMaxStoredGrowBy) throwError(errMalformed);
    Array<uint16_t> result;
    result.growBy = growBy;
    if (count >= 1) {
        archive.require(2 * static_cast<int64_t>(count));
        const int64_t full = static_cast<int64_t>(count) + growBy;
        if (full > INT32_MAX) throwError(errMalformed);
        // Where the archive knows what remains the count is checked already; elsewhere the
        // block grows with the data read, so a false count meets a short read first.
        int64_t capacity = archive.remaining() >= 0 ? full : 0;
        uint8_t block[4096];
        int32_t done = 0;
        while (done < count) {
            const int32_t n = std::min<int32_t>(count - done, sizeof block / 2);
            archive.read(block, 2 * n);
            capacity = std::min(full, std::max<int64_t>(capacity, 2 * (int64_t(done) + n)));
            if (result.capacity < capacity) {
                result.data = static_cast<uint16_t*>(
                    reallocMemory(result.data, static_cast<size_t>(capacity) * 2));
                result.capacity = static_cast<int32_t>(capacity);
            }
            for (int32_t k = 0; k < n; ++k) result.data[done + k] = loadLE16(block + 2 * k);
            done += n;
            result.count = done;
        }
        if (result.capacity < full) {
            result.data = static_cast<uint16_t*>(reallocMemory(result.data, size_t(full) * 2));
            result.capacity = static_cast<int32_t>(full);
        }
    }
    array = std::move(result);
}

}  // namespace JQ
