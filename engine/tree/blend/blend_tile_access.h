#pragma once
// Sample access for the tile kernels: every operand read as 4096 samples (a uniform tile
// through the shared constant blocks or a scratch block of this reader, never a block of its
// own).

#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

template <int N>
class BlendSources {
  public:
    explicit BlendSources(std::initializer_list<const PixBlk16*> tiles) {
        int i = 0;
        for (const PixBlk16* t : tiles) {
            samples_[i] = t->readData(scratch_[i].data());
            ++i;
        }
    }
    BlendSources(const BlendSources&) = delete;
    BlendSources& operator=(const BlendSources&) = delete;

    const uint16_t* samples(int i) const { return samples_[i]; }

  private:
    alignas(32) std::array<std::array<uint16_t, kTileSamples>, N> scratch_;
    std::array<const uint16_t*, N> samples_{};
};

}  // namespace JQ
