// Random sequences of tile operations over a set of tiles that share blocks: writing one tile
// never changes another, share counts match the tiles that hold each block, uniform tiles hold
// no block, and every block goes back to its chunk at the end.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {
namespace {

using testutil::SampleSource;

// Copies the samples out, with a uniform tile written out in full, so that having or losing a
// block makes no difference to a comparison. The copy holds no share and does not disturb the
// counts.
std::vector<uint16_t> samplesOf(const PixBlk16& t) {
    if (!t.data) return std::vector<uint16_t>(kTileSamples, t.value);
    return std::vector<uint16_t>(t.data, t.data + kTileSamples);
}

// Sharers of a block point at the same counter, so the counter's address identifies the block. The
// number of tiles found per counter must equal its value, which requires that nothing outside the
// vector holds one of these blocks at the time of the call.
void checkShareCounts(const std::vector<PixBlk16>& tiles) {
    std::map<const int32_t*, int32_t> holders;
    for (const PixBlk16& t : tiles) {
        if (!t.hasBlock()) {
            ASSERT_EQ(t.data, nullptr);
            ASSERT_EQ(t.shareCountPtr, nullptr);
            continue;
        }
        ASSERT_NE(t.data, nullptr);
        ++holders[t.shareCountPtr];
    }
    for (const auto& [count, n] : holders) ASSERT_EQ(*count, n);
}

TEST(TileSharing, RandomOperationsKeepSharersApart) {
    // Blocks waiting in the ring still keep their chunks alive, so the ring is emptied before
    // counting, here and again at the end.
    blockRing16().flush();
    const int32_t chunksBefore = tilePool16().liveChunkCount();
    {
        SampleSource rnd(2024);
        std::vector<PixBlk16> tiles(12);
        for (int i = 0; i < 6; ++i) tiles[i] = rnd.tile();
        for (int step = 0; step < 1500; ++step) {
            // The three indices may coincide, so operations also run with a tile as its own
            // operand.
            const int i = rnd.next() % tiles.size();
            const int j = rnd.next() % tiles.size();
            const int k = rnd.next() % tiles.size();
            const uint16_t v = rnd.sample();
            // Every tile but the written ones must keep its samples.
            std::vector<std::vector<uint16_t>> before;
            for (const PixBlk16& t : tiles) before.push_back(samplesOf(t));
            int alsoWritten = -1;
            switch (rnd.next() % 20) {
                case 0:
                    tiles[i] = tiles[j];
                    break;
                case 1:
                    // Both coordinates stay in range: v % 64 and v / 1024 are at most 63.
                    tiles[i].setSample(v % 64, v / 1024, v);
                    break;
                case 2:
                    tiles[i].scale(v);
                    break;
                case 3:
                    tiles[i].multiply(tiles[j]);
                    break;
                case 4:
                    tiles[i].screen(tiles[j]);
                    break;
                case 5:
                    // The target is also the first operand, and two others are passed twice, so
                    // the result must not depend on samples already overwritten.
                    tiles[i].composite(tiles[i], tiles[j], tiles[k], tiles[j], tiles[k]);
                    break;
                case 6:
                    tiles[i].copyUnderMask(tiles[j].data, tiles[j].value, tiles[k]);
                    break;
                case 7:
                    tiles[i].invert();
                    break;
                case 8:
                    tiles[i].turn(static_cast<int>(v));
                    break;
                case 9:
                    // The roles are swapped here: tile j is the source and tile i is written, as
                    // the check below expects. The horizontal shift runs from -63 to 63, so some
                    // columns always overlap.
                    tiles[j].copyShifted(tiles[i], static_cast<int>(v % 127) - 63, 5);
                    break;
                case 10:
                    // The length can reach 4999, more than the 4096 samples of a tile, so the span
                    // has to be cut at the tile's end.
                    tiles[i].fillSpan(3, 7, v % 5000, v);
                    break;
                case 11:
                    tiles[i].threshold(v);
                    break;
                case 12:
                    tiles[i].setUniform(v);
                    break;
                case 13:
                    tiles[i] = rnd.tile();
                    break;
                case 14:
                    tiles[i].add(tiles[j], v & 1);
                    break;
                case 15:
                    tiles[i].unionWith(tiles[j]);
                    break;
                case 16:
                    tiles[i].flipHorizontal();
                    break;
                case 17:
                    // This operation writes its second argument as well, so k must be a different
                    // tile from i and is left out of the comparison.
                    if (i != k) {
                        tiles[i].accumulateCoverage(tiles[j], tiles[k]);
                        alsoWritten = k;
                    }
                    break;
                case 18:
                    tiles[i].maskedMix(tiles[j], tiles[k]);
                    break;
                default:
                    tiles[i].divide(tiles[j]);
                    break;
            }
            for (size_t t = 0; t < tiles.size(); ++t) {
                if (static_cast<int>(t) == i || static_cast<int>(t) == alsoWritten) continue;
                ASSERT_EQ(samplesOf(tiles[t]), before[t]) << "step " << step << " tile " << t;
            }
            checkShareCounts(tiles);
            // A failed assertion inside checkShareCounts only returns from that function, so the
            // test has to stop itself here.
            if (HasFatalFailure()) return;
        }
    }
    // The tiles are gone by now, but their last blocks may still wait in the ring. Once flushed, a
    // chunk count above the starting one would mean that a block was never given back.
    blockRing16().flush();
    EXPECT_EQ(tilePool16().liveChunkCount(), chunksBefore);
}

}  // namespace
}  // namespace JQ
