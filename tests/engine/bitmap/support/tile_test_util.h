#pragma once
// Builders for tile tests.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ::testutil {

// The state a built tile starts in beyond its samples, named at the call:
// filled16(9, {.dirty = 1}).
struct TileState {
    uint8_t dirty = 0;
};

// A tile with its own block holding f(x, y). f is taken as it is, not as a std::function: the
// sanitizer build compiles the tests unoptimised, where a std::function call per sample made
// building tiles most of the time of some tests.
template <class Tile, class Sample, class F>
Tile blockTile(const F& f, TileState state) {
    Tile t;
    t.takeBlock();
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            t.data[y * kTileSide + x] = static_cast<Sample>(f(x, y));
    t.dirty = state.dirty;
    return t;
}

template <class F>
PixBlk16 tile16(const F& f, TileState state = {}) {
    return blockTile<PixBlk16, uint16_t>(f, state);
}

// A tile with a block whose samples all equal v (a block, unlike PixBlk16(v)).
inline PixBlk16 filled16(uint16_t v, TileState state = {}) {
    PixBlk16 t;
    t.takeBlock();
    for (int k = 0; k < kTileSamples; ++k) t.data[k] = v;
    t.dirty = state.dirty;
    return t;
}

template <class F>
PixBlk8 tile8(const F& f, TileState state = {}) {
    return blockTile<PixBlk8, uint8_t>(f, state);
}

// Deterministic pseudo-random samples, biased toward 0 and 0xFFFF pairs.
class SampleSource {
  public:
    explicit SampleSource(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint16_t sample() {
        const uint32_t r = next();
        switch (r & 7) {
            case 0:
                return 0;
            case 1:
                return 0xFFFF;
            case 2:
                return static_cast<uint16_t>(0x7FFF + ((r >> 8) & 3));
            default:
                return static_cast<uint16_t>(r >> 16);
        }
    }
    // A block whose aligned pairs are often both 0 or both 0xFFFF.
    PixBlk16 tile() {
        PixBlk16 t;
        t.takeBlock();
        for (int k = 0; k < kTileSamples; k += 2) {
            const uint32_t r = next() & 15;
            if (r == 0) {
                t.data[k] = t.data[k + 1] = 0;
            } else if (r == 1) {
                t.data[k] = t.data[k + 1] = 0xFFFF;
            } else {
                t.data[k] = sample();
                t.data[k + 1] = sample();
            }
        }
        return t;
    }

  private:
    uint32_t state_;
};

// A block of evenly spread samples, the same for the same seed.
inline PixBlk16 noiseTile16(uint32_t seed) {
    SampleSource source(seed);
    return tile16([&](int, int) { return static_cast<uint16_t>(source.next() >> 16); });
}

}  // namespace JQ::testutil
