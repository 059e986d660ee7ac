/*
 * Checks the pool that keeps display tiles in a fixed ring of entries. A slot owns at most one
 * entry; storing a plane claims one when needed, and when the ring comes round to an entry in use,
 * its slot becomes empty. Loading therefore reports whether the slot still holds anything, and
 * callers have to be ready for false. The pool is shared by all tests, so the fixture sets its
 * size at the start and restores it at the end.
 */
#include "engine/color/display/display_tile_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/bitmap/runtime/slot_ring.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/color/display/display_registry.h"

namespace JQ {
namespace {

// Every test starts from a pool of its own size and leaves the usual size behind.
class DisplayTilePoolTest : public ::testing::Test {
  protected:
    void sizePool(int32_t n) {
        // Going through 0 empties the pool even if it already has n entries, as resizing to the
        // present size would keep the old contents.
        displayTilePool().resize(0);
        displayTilePool().resize(n);
    }
    void TearDown() override { sizePool(kDefaultDisplayCacheSize); }
};

// Keeps the low byte: sample 100 of seed 1 is 700 + 31 = 731, stored as 219. Tiles of different
// small seeds differ at every sample, so a mix-up shows at once.
uint8_t pattern8(int i, int seed) {
    return static_cast<uint8_t>(i * 7 + seed * 31);
}

PixBlk8 patternTile8(int seed) {
    return testutil::tile8([seed](int x, int y) { return pattern8(y * kTileSide + x, seed); });
}

PixBlk1 patternTile1(int seed) {
    PixBlk1 t;
    // Sets about one pixel in five along slanted lines, so swapped axes or a shifted row would not
    // match.
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            if ((x * 3 + y + seed) % 5 == 0) t.setPixel(x, y, 0xFFFF);
    return t;
}

TEST_F(DisplayTilePoolTest, StartsAtTwentyEntries) {
    EXPECT_EQ(displayCacheSize(), kDefaultDisplayCacheSize);
    // The literal pins the default size; the line above would pass with any value of the constant.
    EXPECT_EQ(displayTilePool().count(), 20);
    EXPECT_EQ(displaySlotPool().slotBytes(), size_t{18456});
}

TEST_F(DisplayTilePoolTest, PlanesComeBackAsStored) {
    sizePool(4);
    DisplaySlot slot;
    const PixBlk8 red = patternTile8(1), alpha = patternTile8(2);
    DisplayPoolEntry::storeTile8(slot, red, 0);
    DisplayPoolEntry::storeTile8(slot, PixBlk8(0x4321), 1);
    DisplayPoolEntry::storeTile8(slot, alpha, 3);
    const PixBlk1 outline = patternTile1(3);
    // The one-bit planes have numbers of their own: this plane 0 must not disturb the 8-bit plane
    // 0 stored above, which is loaded afterwards.
    DisplayPoolEntry::storeTile1(slot, outline, 0);
    DisplayPoolEntry::storeTile1(slot, PixBlk1(0xFFFF), 1);
    ASSERT_FALSE(slot.empty());

    // A block tile that shares its block with another: loading gives it a block of its own.
    PixBlk8 shared = patternTile8(9);
    // The copy shares its samples with the first tile. Loading writes into them, so without a
    // separate block the pattern of seed 9 would be overwritten.
    PixBlk8 tile = shared;
    ASSERT_TRUE(DisplayPoolEntry::loadTile8(slot, tile, 0));
    EXPECT_EQ(tile.dirty, 1);
    for (int i = 0; i < kTileSamples; ++i) {
        ASSERT_EQ(tile.data[i], pattern8(i, 1)) << i;
        ASSERT_EQ(shared.data[i], pattern8(i, 9)) << i;
    }
    ASSERT_TRUE(DisplayPoolEntry::loadTile8(slot, tile, 3));
    EXPECT_EQ(tile.data[4095], pattern8(4095, 2));

    // A uniform plane gives up the block and clears the changed mark.
    ASSERT_TRUE(DisplayPoolEntry::loadTile8(slot, tile, 1));
    EXPECT_FALSE(tile.hasBlock());
    // Only the high byte of 0x4321 is stored, and it comes back repeated in both bytes.
    EXPECT_EQ(tile.value, 0x4343);
    EXPECT_EQ(tile.dirty, 0);
    // A plane never stored reads as uniform 0.
    ASSERT_TRUE(DisplayPoolEntry::loadTile8(slot, tile, 2));
    EXPECT_TRUE(tile.isUniform(0));

    // Starts as a uniform tile without bits, so the load has to create them.
    PixBlk1 bits(0xFFFF);
    ASSERT_TRUE(DisplayPoolEntry::loadTile1(slot, bits, 0));
    ASSERT_TRUE(bits.hasBits());
    EXPECT_EQ(bits.dirty, 1);
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            ASSERT_EQ(bits.getPixel(x, y), (x * 3 + y + 3) % 5 == 0 ? 0xFFFF : 0) << x << "," << y;
    ASSERT_TRUE(DisplayPoolEntry::loadTile1(slot, bits, 1));
    EXPECT_FALSE(bits.hasBits());
    EXPECT_EQ(bits.value, 0xFFFF);
    EXPECT_EQ(bits.dirty, 0);
}

TEST_F(DisplayTilePoolTest, EmptySlotsAndAnEmptyPoolHoldNothing) {
    sizePool(0);
    DisplaySlot slot;
    PixBlk8 tile(0x1200);
    PixBlk1 bits;
    EXPECT_FALSE(DisplayPoolEntry::loadTile8(slot, tile, 0));
    EXPECT_FALSE(DisplayPoolEntry::loadTile1(slot, bits, 0));
    // With no entries to claim, storing does nothing and the slot stays empty; it is not an error.
    DisplayPoolEntry::storeTile1(slot, patternTile1(1), 0);
    DisplayPoolEntry::storeTile8(slot, patternTile8(1), 0);
    EXPECT_TRUE(slot.empty());
    EXPECT_EQ(displayTilePool().claim(slot), nullptr);
    // The failed load left the tile alone. Its 0x1200 counts as uniform 0x1212, since an 8-bit
    // tile goes by the high byte.
    EXPECT_TRUE(tile.isUniform(0x1212));
}

TEST_F(DisplayTilePoolTest, RingKeepsOneFewerThanItsEntries) {
    struct Row {
        int32_t entries;
        int kept;  // of the last tiles stored
    };
    // Of n entries n - 1 hold tiles, except that a pool of one still keeps its single tile. With 3
    // entries and six stores, only slots 4 and 5 remain filled.
    for (const Row r : {Row{1, 1}, Row{2, 1}, Row{3, 2}, Row{5, 4}}) {
        sizePool(r.entries);
        std::array<DisplaySlot, 6> slots;
        for (int i = 0; i < 6; ++i) DisplayPoolEntry::storeTile8(slots[i], patternTile8(i), 0);
        for (int i = 0; i < 6; ++i) {
            const bool kept = i >= 6 - r.kept;
            EXPECT_EQ(!slots[i].empty(), kept) << r.entries << " entries, slot " << i;
            PixBlk8 tile;
            if (kept) {
                ASSERT_TRUE(DisplayPoolEntry::loadTile8(slots[i], tile, 0));
                EXPECT_EQ(tile.data[100], pattern8(100, i));
            }
        }
    }
}

TEST_F(DisplayTilePoolTest, ResizingToAnotherSizeEmptiesEverySlot) {
    sizePool(6);
    std::array<DisplaySlot, 3> slots;
    for (auto& s : slots) DisplayPoolEntry::storeTile1(s, patternTile1(1), 0);
    // sizePool sets the pool directly and leaves the stored setting at 20, so this call does pass
    // a size on, though one the pool already has.
    setDisplayCacheSize(6);  // the stored size is 20: the pool is applied again, at its own size
    for (auto& s : slots) EXPECT_FALSE(s.empty());
    setDisplayCacheSize(6);
    for (auto& s : slots) EXPECT_FALSE(s.empty());
    EXPECT_EQ(displayCacheSize(), 6);
    setDisplayCacheSize(7);
    EXPECT_EQ(displayTilePool().count(), 7);
    for (auto& s : slots) EXPECT_TRUE(s.empty());
    // The fixture restores only the pool, so the stored setting has to be put back here.
    setDisplayCacheSize(kDefaultDisplayCacheSize);
}

TEST_F(DisplayTilePoolTest, AGoneSlotIsNeverWrittenAgain) {
    sizePool(3);
    auto gone = std::make_unique<DisplaySlot>();
    DisplayPoolEntry::storeTile8(*gone, patternTile8(1), 0);
    const DisplayPoolEntry* held = gone->entry();
    ASSERT_NE(held, nullptr);
    // Kept just for comparing; nothing reads through it after the slot is gone.
    const void* address = gone.get();
    gone.reset();
    for (int i = 0; i < displaySlotPool().capacity(); ++i)
        EXPECT_NE(static_cast<const void*>(displaySlotPool().ownerOf(i)), address) << i;
    // The ring reclaims the entry in its turn and resizes; under the address sanitizer a write to
    // the freed slot would stop the test.
    std::array<DisplaySlot, 5> others;
    // Five stores in a ring of three pass over every entry, including the one the destroyed slot
    // had.
    for (auto& s : others) DisplayPoolEntry::storeTile8(s, patternTile8(2), 0);
    displayTilePool().resize(4);
    for (auto& s : others) EXPECT_TRUE(s.empty());
}

TEST_F(DisplayTilePoolTest, ClaimingAgainGivesTheOldEntryBack) {
    sizePool(4);
    DisplaySlot slot;
    DisplayPoolEntry* first = displayTilePool().claim(slot);
    DisplayPoolEntry* second = displayTilePool().claim(slot);
    ASSERT_NE(first, nullptr);
    // A second claim moves on in the ring instead of returning the same entry, so the first entry
    // must lose its owner, or two entries would point to one slot.
    EXPECT_NE(first, second);
    EXPECT_EQ(slot.entry(), second);
    int owned = 0;
    for (int i = 0; i < displaySlotPool().capacity(); ++i)
        owned += displaySlotPool().ownerOf(i) != nullptr;
    EXPECT_EQ(owned, 1);
}

}  // namespace
}  // namespace JQ
