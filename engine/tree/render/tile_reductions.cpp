/*
 * Shrinks a mosaic of 8-bit tiles to one tile by decimation, four-tap averaging, nearest sampling
 * or a covered-or-not test. Each reduction first looks for a uniform answer, which costs no sample
 * work; otherwise it writes all 64 x 64 output samples and ends in finish. Source tiles without a
 * block are read through their value, so they need no expanding. Two reductions take an integer
 * factor n and n x n sources, the other two a walk with 16.16 positions.
 */
#include "engine/tree/render/tile_reductions.h"

#include <algorithm>

namespace JQ {

namespace {

// The value shared by every tile when all are uniform with one value.
bool sharedUniform(std::span<const PixBlk8> tiles, uint16_t& value) {
    if (tiles.empty() || tiles[0].hasBlock()) return false;
    value = tiles[0].value;
    return std::all_of(tiles.begin(), tiles.end(),
                       [&](const PixBlk8& t) { return !t.hasBlock() && t.value == value; });
}

uint8_t byteAt(const PixBlk8& t, int32_t x, int32_t y) {
    // A uniform tile keeps its value in 16 bits, and the high byte is the sample: 0x8000 reads as
    // 128.
    return t.data ? t.data[y * kTileSide + x] : static_cast<uint8_t>(t.value >> 8);
}

// Mosaic sample (x, y) of a mosaic that is `columns` tiles wide.
uint8_t mosaicAt(std::span<const PixBlk8> tiles, int32_t columns, int32_t x, int32_t y) {
    return byteAt(tiles[(y / kTileSide) * columns + x / kTileSide], x % kTileSide, y % kTileSide);
}

void finish(PixBlk8& out) {
    out.dirty = 1;
    out.compact();
}

// Sum of the four taps divided by the number of covered ones (plain: all four, shifted).
uint8_t averageQuadTaps(const uint8_t taps[4]) {
    return static_cast<uint8_t>((taps[0] + taps[1] + taps[2] + taps[3]) >> 2);
}
// Taps 100, 200, 50, 80 with cover 255, 0, 1, 0 give (100 + 50) / 2 = 75: cover decides whether a
// tap counts, not how much.
uint8_t averageQuadTapsMasked(const uint8_t taps[4], const uint8_t cover[4]) {
    int32_t sum = 0;
    int32_t covered = 0;
    for (int k = 0; k < 4; ++k) {
        const int32_t on = cover[k] != 0;
        sum += taps[k] * on;
        covered += on;
    }
    switch (covered) {  // constant divisors: the compiler turns them into multiplications
        case 4:
            return static_cast<uint8_t>(sum / 4);
        case 3:
            return static_cast<uint8_t>(sum / 3);
        case 2:
            return static_cast<uint8_t>(sum / 2);
        default:
            return static_cast<uint8_t>(sum);  // one tap, or none (sum 0)
    }
}

// The area of the output fed by one source tile.
void reduceOneTile(int32_t n, const PixBlk8& source, const PixBlk8* cover, uint8_t* out,
                   int32_t areaX, int32_t areaY) {
    // A source tile feeds side x side output samples. For n = 4 that is 16 x 16, with taps at
    // offsets 0 and 2 of each 4 x 4 block.
    const int32_t side = kTileSide / n;
    const int32_t half = n / 2;
    const bool masked = cover && cover->hasBlock();
    // A cover that is uniform but not 0 is neither masked nor hidden, so the plain average
    // applies.
    const bool hidden = cover && cover->isUniform(0);
    for (int32_t oy = 0; oy < side; ++oy) {
        uint8_t* row = out + (areaY + oy) * kTileSide + areaX;
        if (hidden) {
            // The zeros must be written even though nothing shows here, because the output block
            // is not cleared beforehand.
            std::fill(row, row + side, uint8_t{0});
            continue;
        }
        if (!source.hasBlock()) {
            std::fill(row, row + side, static_cast<uint8_t>(source.value >> 8));
            continue;
        }
        const uint8_t* top = source.data + oy * n * kTileSide;
        const uint8_t* low = top + half * kTileSide;
        if (!masked) {
            for (int32_t ox = 0; ox < side; ++ox) {
                const int32_t x = ox * n;
                const uint8_t taps[4] = {top[x], top[x + half], low[x], low[x + half]};
                row[ox] = averageQuadTaps(taps);
            }
            continue;
        }
        const uint8_t* coverTop = cover->data + oy * n * kTileSide;
        const uint8_t* coverLow = coverTop + half * kTileSide;
        for (int32_t ox = 0; ox < side; ++ox) {
            const int32_t x = ox * n;
            const uint8_t taps[4] = {top[x], top[x + half], low[x], low[x + half]};
            const uint8_t c[4] = {coverTop[x], coverTop[x + half], coverLow[x], coverLow[x + half]};
            row[ox] = averageQuadTapsMasked(taps, c);
        }
    }
}

// Uniform result of a power-of-two reduction: sources under uniform-0 coverage do not count.
bool uniformReduction(std::span<const PixBlk8> sources, std::span<const PixBlk8> coverage,
                      uint16_t& value) {
    bool any = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        const PixBlk8& s = sources[i];
        const bool hidden = !coverage.empty() && coverage[i].isUniform(0);
        // A uniform source under coverage 0 does not stand in the way of a uniform answer: covered
        // tiles of 0xFFFF beside a hidden tile of 0 make the whole output 0xFFFF. A hidden source
        // with a block still leads to the tile-by-tile path.
        if (hidden && !s.hasBlock()) continue;
        if (s.hasBlock() || (any && s.value != value)) return false;
        value = s.value;
        any = true;
    }
    // Reached with nothing counted when every source is uniform and hidden; the answer is then 0.
    if (!any) value = 0;
    return true;
}

}  // namespace

bool isPowerOfTwoFactor(int32_t n) {
    // These factors divide the tile side evenly, so each source tile fills a whole area of the
    // output, down to 2 x 2 samples for 32.
    return n == 2 || n == 4 || n == 8 || n == 16 || n == 32;
}

void reduceByDecimation(int32_t n, std::span<const PixBlk8> sources, PixBlk8& out) {
    uint16_t v = 0;
    if (sharedUniform(sources, v)) {
        out.setUniform(v);
        return;
    }
    uint8_t* o = out.overwritableData();
    for (int32_t y = 0; y < kTileSide; ++y)
        for (int32_t x = 0; x < kTileSide; ++x)
            o[y * kTileSide + x] = mosaicAt(sources, n, n * x, n * y);
    finish(out);
}

void reducePowerOfTwo(int32_t n, std::span<const PixBlk8> sources,
                      std::span<const PixBlk8> coverage, PixBlk8& out) {
    uint16_t v = 0;
    if (uniformReduction(sources, coverage, v)) {
        out.setUniform(v);
        return;
    }
    uint8_t* o = out.overwritableData();
    const int32_t side = kTileSide / n;
    for (int32_t ty = 0; ty < n; ++ty) {
        for (int32_t tx = 0; tx < n; ++tx) {
            // Source tiles and output areas share the same order: for n = 4, tx = 1, ty = 2 this
            // is tile 9, and its area starts at sample (16, 32).
            const int32_t i = ty * n + tx;
            reduceOneTile(n, sources[i], coverage.empty() ? nullptr : &coverage[i], o, tx * side,
                          ty * side);
        }
    }
    finish(out);
}

void resampleNearest(const MosaicWalk& walk, std::span<const PixBlk8> sources, PixBlk8& out) {
    uint16_t v = 0;
    if (sharedUniform(sources, v)) {
        out.setUniform(v);
        return;
    }
    // Positions are clamped to the last sample only. The start must not be negative, since the
    // division and remainder in mosaicAt would then leave the mosaic.
    const int32_t maxX = walk.columns * kTileSide - 1;
    const int32_t maxY = walk.rows * kTileSide - 1;
    int32_t column[kTileSide];
    // The source columns are the same for every row, so they are worked out once. Start 36.5 and
    // step 1.5 put output column 2 at 39.5, which reads column 39.
    for (int32_t x = 0; x < kTileSide; ++x)
        column[x] =
            static_cast<int32_t>(std::min<int64_t>((walk.startX + x * walk.step) >> 16, maxX));
    uint8_t* o = out.overwritableData();
    for (int32_t y = 0; y < kTileSide; ++y) {
        const int32_t sy =
            static_cast<int32_t>(std::min<int64_t>((walk.startY + y * walk.step) >> 16, maxY));
        for (int32_t x = 0; x < kTileSide; ++x)
            o[y * kTileSide + x] = mosaicAt(sources, walk.columns, column[x], sy);
    }
    finish(out);
}

void reduceAnyCovered(const MosaicWalk& walk, std::span<const PixBlk8> sources, PixBlk8& out) {
    uint16_t v = 0;
    if (sharedUniform(sources, v)) {
        // The answer is a mask, so a faint uniform value becomes full coverage as well.
        out.setUniform(v == 0 ? 0 : 0xFFFF);
        return;
    }
    const int32_t maxX = walk.columns * kTileSide;
    const int32_t maxY = walk.rows * kTileSide;
    // The box of output position i along one axis: [first, end) in mosaic samples.
    const auto box = [&](int64_t start, int32_t i, int32_t limit, int32_t& first, int32_t& end) {
        const int64_t p = start + i * walk.step;
        // Adding the fraction of p makes neighbouring boxes meet without gaps: with step 2.5 the
        // first box is [0, 2) and the next, from 2.5, is [2, 5). The minimum of 1 keeps a box from
        // being empty when the step is below one sample.
        const int64_t count = std::max<int64_t>(1, ((p & 0xFFFF) + walk.step) >> 16);
        first = static_cast<int32_t>(std::min<int64_t>(p >> 16, limit - 1));
        end = static_cast<int32_t>(std::min<int64_t>(first + count, limit));
    };
    uint8_t* o = out.overwritableData();
    for (int32_t y = 0; y < kTileSide; ++y) {
        int32_t y0 = 0, y1 = 0;
        box(walk.startY, y, maxY, y0, y1);
        for (int32_t x = 0; x < kTileSide; ++x) {
            int32_t x0 = 0, x1 = 0;
            box(walk.startX, x, maxX, x0, x1);
            uint8_t hit = 0;
            // Both loops stop at the first sample that is not 0, as further ones cannot change the
            // result.
            for (int32_t sy = y0; sy < y1 && !hit; ++sy)
                for (int32_t sx = x0; sx < x1 && !hit; ++sx)
                    hit = mosaicAt(sources, walk.columns, sx, sy) != 0 ? 255 : 0;
            o[y * kTileSide + x] = hit;
        }
    }
    finish(out);
}

}  // namespace JQ
