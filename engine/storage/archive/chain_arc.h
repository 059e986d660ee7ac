#pragma once
// Staging archive of a layer record: a chain of equal blocks filled in order and read back in
// the same order, so a record's length can be written before its bytes without one large
// contiguous buffer. Reads keep their own cursor from the first byte; reads past what was
// written throw JQ::Err 100005.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

class ChainArc : public ARCBase {
  public:
    static constexpr int32_t kLayerBlockSize = 1000000;

    explicit ChainArc(int32_t blockSize = kLayerBlockSize);

    int32_t read(void* destination, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    int64_t remaining() const override { return total - readTotal_; }

    // Writes every staged byte to the target in block order and frees each block after it.
    void copyOutTo(ARCBase& target);

    int32_t blockSize;
    int32_t currentBlock = 0;  // 1-based block being filled; 0 before the first byte
    int32_t position = 0;      // write offset inside the current block
    int64_t total = 0;         // bytes written so far

  private:
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    int64_t readTotal_ = 0;  // bytes read so far
};

}  // namespace JQ
