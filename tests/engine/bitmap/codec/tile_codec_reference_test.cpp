// The encoders against a plain reference written here step by step from the coding rules
// (quadrant copies, sample-by-sample figures, bit-by-bit packing): same bytes for tiles of
// every kind at every level.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/codec/tile_codec_grow_buffer.h"
#include "engine/bitmap/support/tile_codec_test_util.h"

namespace JQ {
namespace {

using namespace tile_codec_test;

// Encodes a block recursively: a uniform block becomes a short constant record, otherwise the
// cheapest of three leaf modes is set against the same block split into quadrants. The test
// compares bytes, not decoded samples, so the cost sums and tie rules here have to agree with the
// codec's exactly.
template <class T>
struct Reference {
    static constexpr bool kWide = sizeof(T) == 2;
    // A field of width i covers 1 - 2^(i-1) to 2^(i-1), so the widest reaches -63 to 64 for bytes
    // and -16383 to 16384 for words.
    static constexpr int kMaxWidth = kWide ? 15 : 7;

    // Low byte first; 8-bit samples stop after it.
    static void put(Bytes& out, int v) {
        out.push_back(static_cast<uint8_t>(v));
        if (kWide) out.push_back(static_cast<uint8_t>(v >> 8));
    }

    // depth counts the splits made so far: maxDepth 0 forbids splitting, and 3 takes a 64 x 64
    // tile down to 8 x 8. The block needs at least one sample, since s[0] is read.
    static void encode(int w, int h, const std::vector<T>& s, Bytes& out, int depth, int maxDepth) {
        const int n = w * h;
        // Settled before any cost is worked out, so a uniform block is never split.
        bool uniform = true;
        for (int i = 1; i < n; ++i) uniform = uniform && s[i] == s[0];
        if (uniform) {
            out.push_back(0);
            out.push_back(127);
            put(out, s[0]);
            return;
        }
        const std::vector<int> d = deltaOrder(s, w, h);
        int lo = 0, hi = 0;
        for (int v : d) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The smallest width that holds both extremes: steps from -1 to 2 fit in 2 bits, a step of
        // -2 needs 3. It stays 0 when no width fits.
        int width = 0;
        for (int i = 1; i <= kMaxWidth && width == 0; ++i)
            if (lo >= 1 - (1 << (i - 1)) && hi <= (1 << (i - 1))) width = i;
        int changes = 0;
        for (int i = 1; i < n; ++i) changes += s[i] != s[i - 1];
        // Padded to whole bytes, or to whole 16-bit words for wide samples: 63 deltas of 3 bits
        // are 189 bits, hence 24 bytes or 12 words.
        const int deltaBytes =
            kWide ? 2 * (((n - 1) * width + 15) / 16) : ((n - 1) * width + 7) / 8;
        const int raw = kWide ? 2 * n : n;
        // The sum counts the first sample but not the width byte. Without a usable width the cost
        // is far above the raw one, so delta cannot win.
        const int delta = width ? deltaBytes + (kWide ? 2 : 1) : 134217728;
        const int length = (n + 7) / 8 + (kWide ? 2 * (changes + 1) : 1 + changes);
        const int repeat = length + 2;
        // Strict comparisons keep the lower mode on a tie.
        int mode = 0, cost = raw;
        if (delta < cost) mode = 1, cost = delta;
        if (repeat < cost) mode = 2, cost = repeat;

        if (depth + 1 <= maxDepth && w % 2 == 0 && h % 2 == 0) {
            Bytes split;
            for (int q = 0; q < 4; ++q) {
                std::vector<T> part;
                // Quadrants go top left, top right, bottom left, bottom right; in a 64 x 64 block
                // the last one starts at sample 32 * 64 + 32 = 2080.
                for (int y = 0; y < h / 2; ++y)
                    for (int x = 0; x < w / 2; ++x)
                        part.push_back(s[((q / 2) * (h / 2) + y) * w + (q % 2) * (w / 2) + x]);
                encode(w / 2, h / 2, part, split, depth + 1, maxDepth);
            }
            // A tie goes to the split. Its size includes the quadrants' flags and mode bytes,
            // while cost leaves out this leaf's own two, so adding them would change the choice.
            if (cost >= static_cast<int>(split.size())) {
                out.push_back(1);
                out.insert(out.end(), split.begin(), split.end());
                return;
            }
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(mode));
        if (mode == 0) {
            for (T v : s) put(out, v);
        } else if (mode == 1) {
            out.push_back(static_cast<uint8_t>(width));
            put(out, s[0]);
            std::vector<int> fields;
            // The bias makes every field non-negative: at width 3, steps -3 to 4 become 0 to 7.
            for (int v : d) fields.push_back(v + (1 << (width - 1)) - 1);
            const Bytes packed = packBits(fields, width, static_cast<size_t>(deltaBytes));
            out.insert(out.end(), packed.begin(), packed.end());
        } else {
            out.push_back(static_cast<uint8_t>(length));  // u16 in both depths
            out.push_back(static_cast<uint8_t>(length >> 8));
            Bytes mask(static_cast<size_t>((n + 7) / 8), 0);
            Bytes literals;
            // A set bit starts a run, highest bit first: samples 5 5 7 give the mask byte 0xA0 and
            // the literals 5 and 7.
            for (int i = 0; i < n; ++i)
                if (i == 0 || s[i] != s[i - 1]) {
                    mask[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
                    put(literals, s[i]);
                }
            out.insert(out.end(), mask.begin(), mask.end());
            out.insert(out.end(), literals.begin(), literals.end());
        }
    }
};

// Tiles with areas of different character, so that splits, leaves of every mode and their
// mixes all occur.
template <class T>
std::vector<T> patchwork(std::mt19937& rng, uint32_t maxValue) {
    std::vector<T> s(4096);
    for (int py = 0; py < 64; py += 16)
        for (int px = 0; px < 64; px += 16) {
            const int style = static_cast<int>(rng() % 5);
            const uint32_t base = rng() % (maxValue + 1);
            for (int y = py; y < py + 16; ++y)
                for (int x = px; x < px + 16; ++x) {
                    uint32_t v = base;
                    switch (style) {
                        case 0:
                            break;
                        case 1:
                            // The column step is 1 for bytes and 66 for words, so the ramp needs
                            // wider deltas in the 16-bit tiles.
                            v = base + (x - px) * (1 + maxValue / 1000) + (y - py);
                            break;
                        case 2:
                            v = base + rng() % 3;
                            break;
                        case 3:
                            v = rng() % (maxValue + 1);
                            break;
                        default:
                            // maxValue is odd, so base and its complement differ and the 4 x 4
                            // cells stay visible.
                            v = ((x / 4 + y / 4) % 2) ? base : maxValue - base;
                            break;
                    }
                    s[y * 64 + x] = static_cast<T>(v & maxValue);
                }
        }
    return s;
}

// A gentle ramp with small steps at some of the block edges (8, 16, 32, ...): the steps are
// what decides between one leaf and a split at the level above.
template <class T>
std::vector<T> steppedRamp(std::mt19937& rng, uint32_t maxValue) {
    std::vector<int> colStep(64, 0), rowStep(64, 0);
    // Steps of 1 to 3 fall only on multiples of 8, the edges of the smallest blocks that maxDepth
    // 3 allows.
    for (int c = 8; c < 64; c += 8) {
        if (rng() % 2) colStep[c] = 1 + static_cast<int>(rng() % 3);
        if (rng() % 3 == 0) rowStep[c] = 1 + static_cast<int>(rng() % 3);
    }
    const int a = static_cast<int>(rng() % 2), b = static_cast<int>(rng() % 2);
    const int runs = rng() % 2 ? 8 : 1;  // repeated samples favour the repeat mode
    std::vector<T> s(4096);
    int rowBase = static_cast<int>(rng() % 64);
    for (int y = 0; y < 64; ++y) {
        rowBase += rowStep[y] + b;
        int v = rowBase;
        for (int x = 0; x < 64; ++x) {
            // With runs of 8 the slope rises once every 8 samples, otherwise at each one.
            v += colStep[x] + (x % runs == 0 ? a : 0);
            s[y * 64 + x] = static_cast<T>(static_cast<uint32_t>(v) & maxValue);
        }
    }
    return s;
}

template <class T>
class TileCodecReference : public ::testing::Test {};
TYPED_TEST_SUITE(TileCodecReference, SampleTypes, SampleTypeNames);

TYPED_TEST(TileCodecReference, EncoderMatchesTheReference) {
    using T = TypeParam;
    constexpr uint32_t maxValue = std::numeric_limits<T>::max();
    // One generator with a fixed seed serves all trials, so an added or removed draw changes every
    // later tile.
    std::mt19937 rng(99);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<T> s;
        if (trial < 4) {
            for (uint32_t v : makeTile(static_cast<Kind>(trial), maxValue, 11))
                s.push_back(static_cast<T>(v));
        } else if (trial % 2) {
            s = patchwork<T>(rng, maxValue);
        } else {
            s = steppedRamp<T>(rng, maxValue);
        }
        // Each tile is encoded under all four limits, from a single leaf to three levels of
        // splits.
        for (int maxDepth = 0; maxDepth <= 3; ++maxDepth) {
            Bytes expected;
            Reference<T>::encode(64, 64, s, expected, 0, maxDepth);
            GrowBuffer out;
            Codec<T>::encode(64, 64, s.data(), out, maxDepth);
            ASSERT_EQ(Bytes(out.bytes().begin(), out.bytes().end()), expected)
                << "trial " << trial << " depth " << maxDepth;
        }
    }
}

}  // namespace
}  // namespace JQ
