// step:1 reduction of step x step 16-bit tiles into one, by point sampling, by the box mean or
// by the mean of the samples whose alpha is not 0.

#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {

namespace {

// Reads the step x step sources as one (64 step)^2 plane without gathering them.
class SourcePlane {
  public:
    SourcePlane(int step, const PixBlk16* const* tiles) : step_(step), tiles_(step * step) {
        for (int k = 0; k < step * step; ++k) tiles_[k] = {tiles[k]->data, tiles[k]->value};
    }
    uint16_t at(int X, int Y) const {
        const Tile& t = tiles_[(Y >> 6) * step_ + (X >> 6)];
        return t.data ? t.data[(Y & 63) * kTileSide + (X & 63)] : t.value;
    }

  private:
    struct Tile {
        const uint16_t* data;
        uint16_t value;
    };
    int step_;
    std::vector<Tile> tiles_;
};

// Box mean of a full cell: shifts for 2, 4 and 8, reciprocal multipliers for the steps the
// unrolled kernels cover (which can come out one below the exact quotient), else division.
uint16_t boxMean(uint64_t sum, int step) {
    const uint64_t n = static_cast<uint64_t>(step) * step;
    switch (step) {
        case 2:
            return static_cast<uint16_t>(sum >> 2);
        case 4:
            return static_cast<uint16_t>(sum >> 4);
        case 8:
            return static_cast<uint16_t>(sum / 64);
        case 3:
        case 5:
        case 6:
        case 7:
        case 9:
        case 10: {
            const uint64_t m = (uint64_t{1} << 32) / n;
            return static_cast<uint16_t>((sum * m) >> 32);
        }
        default:
            return static_cast<uint16_t>(sum / n);
    }
}

}  // namespace

void PixBlk16::reduceFrom(int step, const PixBlk16* const* sources, const PixBlk16* const* alphas,
                          uint8_t pointSampling) {
    // Steps beyond the limit would mean millions of source tiles; they leave the tile alone.
    if (step <= 0 || step > kMaxReduceStep) return;
    if (step == 1) {
        *this = *sources[0];
        return;
    }
    const int n = step * step;
    bool oneValue = true;
    for (int k = 0; k < n && oneValue; ++k)
        oneValue = !sources[k]->chunk && sources[k]->value == sources[0]->value;
    if (oneValue) {
        setUniform(sources[0]->value);
        return;
    }
    // Pin the sources: this tile may be one of them.
    std::vector<PixBlk16> pinned;
    pinned.reserve(n);
    for (int k = 0; k < n; ++k) pinned.push_back(*sources[k]);
    std::vector<const PixBlk16*> ptrs(n);
    for (int k = 0; k < n; ++k) ptrs[k] = &pinned[k];
    const SourcePlane g(step, ptrs.data());
    std::vector<PixBlk16> pinnedAlpha;
    std::vector<const PixBlk16*> alphaPtrs;
    if (alphas) {
        pinnedAlpha.reserve(n);
        for (int k = 0; k < n; ++k) pinnedAlpha.push_back(*alphas[k]);
        for (const PixBlk16& t : pinnedAlpha) alphaPtrs.push_back(&t);
    }
    const SourcePlane h(step, alphas ? alphaPtrs.data() : ptrs.data());

    writableData();
    for (int y = 0; y < kTileSide; ++y) {
        for (int x = 0; x < kTileSide; ++x) {
            const int X0 = x * step, Y0 = y * step;
            uint16_t out;
            if (pointSampling) {
                out = g.at(X0, Y0);
            } else if (alphas) {
                uint64_t sum = 0;
                uint32_t counted = 0;
                for (int j = 0; j < step; ++j)
                    for (int i = 0; i < step; ++i)
                        if (h.at(X0 + i, Y0 + j) != 0) {
                            sum += g.at(X0 + i, Y0 + j);
                            ++counted;
                        }
                if (counted == 0)
                    out = 0;
                else if (step == 3 && counted == 9)
                    out = boxMean(sum, 3);
                else
                    out = static_cast<uint16_t>(sum / counted);
            } else {
                uint64_t sum = 0;
                for (int j = 0; j < step; ++j)
                    for (int i = 0; i < step; ++i) sum += g.at(X0 + i, Y0 + j);
                out = boxMean(sum, step);
            }
            data[y * kTileSide + x] = out;
        }
    }
    dirty = 1;
    compact();
}

}  // namespace JQ
