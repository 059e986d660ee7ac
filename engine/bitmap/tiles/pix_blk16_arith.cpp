// Arithmetic on 16-bit tiles: products, ratios, screens, the layer mix, masked copies,
// coverage accumulation, thresholds and histograms. Uniform operands take shortcuts so that
// uniform tiles mostly stay without a block; aligned pairs of 0 or 0xFFFF are handled whole.

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/runtime/row_kernels.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/row_mixers.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/tile_chunk.h"
#include "engine/bitmap/tiles/tile_kernels16.h"

namespace JQ {

namespace {

// Computes on whole tiles with 0xFFFF standing for one, choosing by the uniform or block form of
// each operand. Results known in advance end as a value or a shared block; otherwise the tile
// first obtains a block of its own and is computed in place. Simpler operations serve as steps of
// others: multiply and divide hand uniform operands to scale and divideByLevel, and composite
// mixes through copyUnderMask. maskedMix and accumulateCoverageBlocks hold a local copy of an
// operand that may be the tile they write.
constexpr int32_t kTileBytes16 = kTileSamples * 2;
constexpr int32_t kTileGroups8 = kTileSamples / 8;  // the row mixers' groups of 8 samples

}  // namespace

void PixBlk16::scale(uint16_t level) {
    if (level == 0) {
        setUniform(0);
        return;
    }
    if (level == 0xFFFF) return;
    if (!chunk) {
        value = (value == 0xFFFF) ? level : mul16(value, level);
        return;
    }
    unshare();
    // The fast kernel takes its length in bytes, 4096 samples * 2 = 8192. Both paths write in
    // place, hence the unshare before them.
    if (integerSsePathsEnabled())
        fastKernels().scaleWords16(data, level, kTileBytes16);
    else
        tileKernels16().scalePairs(data, level);
    dirty = 1;
}

void PixBlk16::multiply(const PixBlk16& other) {
    if (!other.chunk) {
        if (other.value == 0)
            setUniform(0);
        else if (other.value != 0xFFFF)
            scale(other.value);
        return;
    }
    // 0 times a sample is 0 and 0xFFFF times a sample is that sample, so the first case keeps the
    // tile and the second shares other's block without computing.
    if (!chunk) {
        if (value == 0) return;
        if (value == 0xFFFF) {
            *this = other;
            return;
        }
    }
    writableData();
    tileKernels16().multiplyPairs(data, other.data);
    dirty = 1;
}

void PixBlk16::divideByLevel(uint16_t level) {
    // The level is tested before the tile, so a zero divisor gives 0xFFFF even for a tile of 0.
    if (level == 0) {
        setUniform(0xFFFF);
        return;
    }
    if (level == 0xFFFF) return;
    if (!chunk) {
        value = ratio16(value, level);
        return;
    }
    unshare();
    for (int i = 0; i < kTileSamples; ++i) data[i] = ratio16(data[i], level);
    dirty = 1;
}

void PixBlk16::divide(const PixBlk16& other) {
    if (!other.chunk) {
        divideByLevel(other.value);
        return;
    }
    if (!chunk && value == 0) return;
    writableData();
    const uint16_t* o = other.data;
    for (int i = 0; i < kTileSamples; ++i) data[i] = ratio16(data[i], o[i]);
    dirty = 1;
}

void PixBlk16::screenLevel(uint16_t level) {
    if (level == 0) return;
    if (level == 0xFFFF) {
        setUniform(0xFFFF);
        return;
    }
    if (!chunk) {
        value = screen16(value, level);
        return;
    }
    unshare();
    // Screening gives a + b - a * b, so 0 becomes the level and 0xFFFF stays. 0x8000 with level
    // 0x8000 gives about 0xC000.
    for (int k = 0; k < kTileSamples; k += 2) {
        uint16_t* t = data + k;
        if (pairZero(t)) {
            t[0] = t[1] = level;
        } else if (!pairFull(t)) {
            t[0] = screen16(t[0], level);
            t[1] = screen16(t[1], level);
        }
    }
    dirty = 1;
}

void PixBlk16::screen(const PixBlk16& other) {
    if (!other.chunk) {
        if (other.value == 0xFFFF)
            setUniform(0xFFFF);
        else if (other.value != 0)
            screenLevel(other.value);
        return;
    }
    if (!chunk) {
        if (value == 0xFFFF) return;
        if (value == 0) {
            *this = other;
            return;
        }
    }
    writableData();
    const uint16_t* o = other.data;
    for (int k = 0; k < kTileSamples; k += 2) {
        uint16_t* t = data + k;
        const uint16_t* s = o + k;
        if (pairZero(s)) continue;
        if (pairFull(s)) {
            t[0] = t[1] = 0xFFFF;
        } else if (pairZero(t)) {
            t[0] = s[0];
            t[1] = s[1];
        } else if (!pairFull(t)) {
            t[0] = screen16(t[0], s[0]);
            t[1] = screen16(t[1], s[1]);
        }
    }
    dirty = 1;
}

void PixBlk16::composite(const PixBlk16& a, const PixBlk16& b, const PixBlk16& c,
                         const PixBlk16& a1, const PixBlk16& a2) {
    if (!a1.chunk && !a2.chunk) {
        const uint16_t w1 = a1.value, w2 = a2.value;
        if (!a.chunk && !b.chunk && !c.chunk) {
            const uint16_t v = compositeSample(a.value, b.value, c.value, w1, w2);
            setUniform(v);
            return;
        }
        // With equal weights neither A nor B shows through alone; two weights of 0 also end here
        // and give C.
        if (w1 == w2) {
            *this = c;
            return;
        }
        if (w1 == 0) {
            *this = b;
            return;
        }
        if (w2 == 0) {
            *this = a;
            return;
        }
        // The heavier side moves toward C by the ratio of the lighter weight to it.
        uint16_t weight;
        // The mix is built apart from this tile, since an operand still to be read may be this
        // tile. With w1 = 0x4000 and w2 = 0x8000, B moves about halfway toward C.
        PixBlk16 mix;
        if (w2 == 0xFFFF) {
            mix = b;
            weight = w1;
        } else if (w1 == 0xFFFF) {
            mix = a;
            weight = w2;
        } else if (w1 < w2) {
            mix = b;
            weight = ratio16(w1, w2);
        } else {
            mix = a;
            weight = ratio16(w2, w1);
        }
        if (weight != 0) mix.copyUnderMask(c.data, c.value, PixBlk16(weight));
        *this = mix;
        return;
    }

    // This tile gets its own block first; an operand that is this tile is then read from the
    // new block, which holds the same samples (the kernel reads each pair before writing it).
    writableData();
    alignas(32) static uint16_t scratch[5][kTileSamples];
    const uint16_t* pa = a.readData(scratch[0]);
    const uint16_t* pb = b.readData(scratch[1]);
    const uint16_t* pc = c.readData(scratch[2]);
    const uint16_t* p1 = a1.readData(scratch[3]);
    const uint16_t* p2 = a2.readData(scratch[4]);
    if (integerSsePathsEnabled())
        fastKernels().ratioBlendRows16(data, pa, pb, pc, p1, p2, kTileBytes16);
    else
        tileKernels16().compositeRows(data, pa, pb, pc, p1, p2);
    // compact acts only on a dirty block, so the flag goes up first.
    dirty = 1;
    compact();
}

// A non-null source must hold 4096 samples; with null, sourceValue stands for all of them. A mask
// of 0 keeps the tile's sample, 0xFFFF replaces it, and values between mix in proportion.
void PixBlk16::copyUnderMask(const uint16_t* source, uint16_t sourceValue, const PixBlk16& mask) {
    if (mask.chunk) {
        writableData();
        if (source)
            mixRowsMasked16(data, source, mask.data, kTileGroups8);
        else
            mixRowsToValueMasked16(data, sourceValue, mask.data, kTileGroups8);
        dirty = 1;
        return;
    }
    const uint16_t w = mask.value;
    if (w == 0) return;
    if (w == 0xFFFF) {
        value = sourceValue;
        if (!source) {
            release();
            dirty = 0;
            return;
        }
        // When source is this tile's own block, overwritableData could swap it for an
        // uninitialised one and lose the samples, so unshare is used, which preserves them.
        if (source != data)
            copyTile16Data(overwritableData(), source);
        else
            unshare();
        dirty = 1;
        return;
    }
    // Two uniform sides mix into one number, without a block: 0 moved toward 0xFFFF by 0x4000
    // gives about 0x4000.
    if (!source && !chunk) {
        value = lerp16(value, sourceValue, w);
        dirty = 1;
        return;
    }
    writableData();
    if (source)
        mixRowsByLevel16(data, source, w, kTileGroups8);
    else
        mixRowsToValue16(data, sourceValue, w, kTileGroups8);
    dirty = 1;
}

void PixBlk16::maskedMix(const PixBlk16& source, const PixBlk16& mask) {
    if (mask.isUniform(0)) return;
    PixBlk16 keep(source);  // the source may be this tile
    copyUnderMask(keep.data, keep.value, mask);
}

void PixBlk16::accumulateCoverage(const PixBlk16& layer, PixBlk16& share) {
    if (!layer.chunk) {
        const uint16_t l = layer.value;
        if (l == 0) {
            share.setUniform(0);
            return;
        }
        if (l == 0xFFFF) {
            setUniform(0xFFFF);
            share = layer;
            return;
        }
        if (!chunk) {
            // With 0x8000 below and a layer of 0x8000, coverage becomes about 0xC000 and the share
            // about 0xAAAA, two thirds. The divisor n is not 0, since l is not 0 and screening
            // does not lower it.
            const uint16_t n = screen16(value, l);
            setUniform(n);
            share.setUniform(ratio16(l, n));
            return;
        }
        accumulateCoverageBlocks(layer, share);
        return;
    }
    // Full coverage cannot grow, and dividing the layer by 0xFFFF gives the layer back, so the
    // share is the layer itself.
    if (isUniform(0xFFFF)) {
        share = layer;
        return;
    }
    accumulateCoverageBlocks(layer, share);
}

void PixBlk16::accumulateCoverageBlocks(const PixBlk16& src, PixBlk16& share) {
    // takeBlock and setUniform discard what share held, so src's value and a share of its block
    // must be secured before either runs.
    PixBlk16 keep(src);  // src may be the share tile
    if (keep.chunk) {
        const uint16_t* s = keep.data;
        if (isUniform(0)) {
            *this = keep;
            // Over empty coverage the layer makes up the whole result, so its share is full
            // wherever the layer is not 0. The new block is uninitialised, so the loop must write
            // both samples of each pair, zeros included.
            share.takeBlock();
            uint16_t* sh = share.data;
            for (int k = 0; k < kTileSamples; k += 2) {
                if (pairZero(s + k)) {
                    sh[k] = sh[k + 1] = 0;
                } else if (pairFull(s + k)) {
                    sh[k] = sh[k + 1] = 0xFFFF;
                } else {
                    sh[k] = s[k] ? 0xFFFF : 0;
                    sh[k + 1] = s[k + 1] ? 0xFFFF : 0;
                }
            }
            share.dirty = 1;
            return;
        }
        if (isUniform(0xFFFF)) {
            dirty = 0;
            share = keep;
            return;
        }
        writableData();
        share.takeBlock();
        uint16_t* t = data;
        uint16_t* sh = share.data;
        for (int k = 0; k < kTileSamples; k += 2) {
            if (pairZero(s + k)) {
                sh[k] = sh[k + 1] = 0;
            } else if (pairFull(s + k)) {
                t[k] = t[k + 1] = 0xFFFF;
                sh[k] = sh[k + 1] = 0xFFFF;
            } else if (pairZero(t + k)) {
                t[k] = s[k];
                t[k + 1] = s[k + 1];
                sh[k] = s[k] ? 0xFFFF : 0;
                sh[k + 1] = s[k + 1] ? 0xFFFF : 0;
            } else if (pairFull(t + k)) {
                sh[k] = s[k];
                sh[k + 1] = s[k + 1];
            } else {
                // The share divides by the coverage just stored, so t[j] is updated first: 0x4000
                // below a layer of 0x8000 gives about 0xA000, and the share is 0x8000 / 0xA000,
                // about 0xCCCC.
                for (int j = k; j < k + 2; ++j) {
                    t[j] = screen16(t[j], s[j]);
                    sh[j] = ratio16(s[j], t[j]);
                }
            }
        }
        dirty = 1;
        share.dirty = 1;
        return;
    }
    // accumulateCoverage settles uniform layers of 0 and 0xFFFF itself and sends other uniform
    // layers here only when this tile has a block.
    const uint16_t a = keep.value;
    if (!chunk) {
        const uint16_t n = screen16(value, a);
        setUniform(n);
        share.setUniform(ratio16(a, n));
        return;
    }
    unshare();
    share.takeBlock();
    for (int i = 0; i < kTileSamples; ++i) {
        data[i] = screen16(data[i], a);
        share.data[i] = ratio16(a, data[i]);
    }
    dirty = 1;
    share.dirty = 1;
}

void PixBlk16::threshold(uint16_t level) {
    if (!chunk) {
        value = value >= level ? 0xFFFF : 0;
        dirty = 0;
        return;
    }
    unshare();
    for (int i = 0; i < kTileSamples; ++i) data[i] = data[i] >= level ? 0xFFFF : 0;
    compact();
}

// Buckets go by the high byte, so 0x80FF counts in bucket 128. The mask selects and does not
// weigh: a nonzero mask sample counts as one, and a null or uniform nonzero mask admits all 4096.
// Counters are added to, not cleared, and the result is the number of samples counted.
uint32_t PixBlk16::addToHistogram(uint32_t counters[256], const PixBlk16* mask) const {
    if (mask && mask->isUniform(0)) return 0;
    const bool masked = mask && mask->chunk;
    if (chunk) {
        if (!masked) {
            for (int i = 0; i < kTileSamples; ++i) ++counters[data[i] >> 8];
            return kTileSamples;
        }
        uint32_t n = 0;
        for (int i = 0; i < kTileSamples; ++i) {
            if (mask->data[i] == 0) continue;
            ++counters[data[i] >> 8];
            ++n;
        }
        return n;
    }
    uint32_t n = kTileSamples;
    // The samples of a uniform tile share one bucket, so counting the mask's nonzero samples is
    // enough.
    if (masked)
        n = static_cast<uint32_t>(std::count_if(mask->data, mask->data + kTileSamples,
                                                [](uint16_t m) { return m != 0; }));
    counters[value >> 8] += n;
    return n;
}

}  // namespace JQ
