#pragma once
// The memory of one driver run: every flat buffer of the run is carved out of one block.
// Faulting in fresh pages costs far more than filling them (a whole-image run over a large
// picture touches hundreds of megabytes), so a finished run's block is kept for the next run
// instead of going back to the system, and blocks are mapped huge-page friendly. A kept block
// holds the previous run's samples: the driver writes every sample a kernel can read.

#include <cstddef>
#include <cstdint>
#include <span>

namespace JQ::Pinsel {

class FilterBuffBlock {
  public:
    FilterBuffBlock() = default;
    // A block of at least bytes; the kept block when it is large enough. Throws JQ::Err 100001
    // when the system refuses the memory.
    explicit FilterBuffBlock(size_t bytes);
    // Hands the block to the keeper (or back to the system).
    ~FilterBuffBlock();
    FilterBuffBlock(FilterBuffBlock&& other) noexcept;
    FilterBuffBlock& operator=(FilterBuffBlock&& other) noexcept;
    FilterBuffBlock(const FilterBuffBlock&) = delete;
    FilterBuffBlock& operator=(const FilterBuffBlock&) = delete;

    std::byte* data() const { return base_; }
    size_t size() const { return size_; }

    // The next count elements after the ones taken so far, aligned to a cache line and parted
    // from their neighbours by a guard gap (poisoned under the address sanitizer). Their
    // content is whatever the block held. Throws JQ::Err 100001 past the block's end.
    std::span<uint16_t> take16(size_t count);
    std::span<uint8_t> take8(size_t count);

    // The bytes a block needs for buffers of these byte sizes taken in turn.
    static size_t bytesFor(std::span<const size_t> bufferBytes);

  private:
    std::byte* takeBytes(size_t bytes);
    void giveBack();

    std::byte* base_ = nullptr;
    size_t size_ = 0;
    size_t used_ = 0;
};

// Gives the kept block back to the system (when memory runs short, or at exit).
void releaseFilterBuffMemory();
// The size of the kept block; 0 when none is kept.
size_t keptFilterBuffBytes();

}  // namespace JQ::Pinsel
