/*
 * Splits writes across equal blocks and joins the pieces again on reading. Writing advances
 * currentBlock and position, while reading works out its place from readTotal_ alone, so the two
 * can alternate. copyOutTo comes last: it releases the blocks but leaves the counters as they
 * were, so no read or write may follow it.
 */
#include "engine/storage/archive/chain_arc.h"

#include <algorithm>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

ChainArc::ChainArc(int32_t size) : blockSize(size) {}

int32_t ChainArc::write(const void* source, int32_t n) {
    if (n <= 0) return 0;
    total += n;
    const auto* from = static_cast<const uint8_t*>(source);
    int32_t left = n;
    while (left > 0) {
        // Tested only while bytes are left, so a write that ends exactly at a block's end adds no
        // empty block.
        if (currentBlock == 0 || position == blockSize) {
            // Not cleared: only written bytes are ever read or copied out, and a block is
            // mostly much larger than a small record, whose pages would all be touched.
            blocks_.push_back(
                std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(blockSize)));
            position = 0;
            ++currentBlock;
        }
        const int32_t piece = std::min(left, blockSize - position);
        if (from) {
            copyBytes(blocks_[currentBlock - 1].get() + position, from, piece);
            from += piece;
        } else {
            // Bytes passed over without a source are zeros.
            std::fill_n(blocks_[currentBlock - 1].get() + position, piece, uint8_t{0});
        }
        position += piece;
        left -= piece;
    }
    return n;
}

int32_t ChainArc::read(void* destination, int32_t n) {
    if (n <= 0) return 0;
    if (n > total - readTotal_) throwError(errMalformed);
    auto* to = static_cast<uint8_t*>(destination);
    int32_t left = n;
    while (left > 0) {
        // With blocks of 1000000 bytes and 1000005 already read, reading goes on at offset 5 of
        // the second block.
        const auto block = static_cast<size_t>(readTotal_ / blockSize);
        const auto offset = static_cast<int32_t>(readTotal_ % blockSize);
        const int32_t piece = std::min(left, blockSize - offset);
        copyBytes(to, blocks_[block].get() + offset, piece);
        to += piece;
        left -= piece;
        readTotal_ += piece;
    }
    return n;
}

void ChainArc::copyOutTo(ARCBase& target) {
    int64_t left = total;
    for (auto& block : blocks_) {
        // 2500000 bytes in blocks of 1000000 leave as two full pieces and one of 500000.
        const auto piece = static_cast<int32_t>(std::min<int64_t>(left, blockSize));
        target.write(block.get(), piece);
        left -= piece;
        block.reset();
    }
}

}  // namespace JQ
