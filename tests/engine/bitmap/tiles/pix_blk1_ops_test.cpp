// One-bit tile operations: the archive record, older quadrants, reduction, reading into 8- and
// 16-bit tiles.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/support/record_bytes.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk1_ops.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {
namespace {

using Bytes = testutil::RecordBytes;

// The mode of PixBlk1Ops::reduceFrom: a bit is set when any, or when all, of its cell are.
constexpr int kAnyBitSet = 0;
constexpr int kAllBitsSet = 1;

// The buffer is larger than the longest record, 520 bytes, and is then cut to the archive's
// position, so comparing the result also checks the record's length.
std::vector<uint8_t> written(const PixBlk1& t) {
    std::vector<uint8_t> buf(1024);
    MemArc arc(buf.data(), static_cast<int32_t>(buf.size()));
    PixBlk1Ops::write(t, arc);
    buf.resize(arc.position);
    return buf;
}

// The tile starts out uniform full so that any change would show. A read must find the record
// complete before it touches the tile, or a failed read would leave it half replaced.
void expectMalformed(const std::vector<uint8_t>& bytes) {
    PixBlk1 t(0xFFFF);
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    try {
        PixBlk1Ops::read(t, arc);
        ADD_FAILURE() << "no error";
    } catch (Err e) {
        EXPECT_EQ(e, errMalformed);
    }
    EXPECT_EQ(t.value, 0xFFFF);  // untouched
    EXPECT_FALSE(t.hasBits());
}

// The head takes 8 bytes: the uniform value, the dirty byte, a byte that is 1 in both records, and
// a 32-bit flag for the bits. A uniform tile ends there; otherwise 64 * 64 / 8 = 512 bytes follow.
TEST(PixBlk1Record, UniformAndBitTilesWriteTheirBytes) {
    PixBlk1 u(0xFFFF);
    EXPECT_EQ(written(u), Bytes().u16(0xFFFF).u8(0).u8(1).i32(0).b);

    PixBlk1 t;
    t.setPixel(0, 0, 0xFFFF);  // dirty 1, bits present
    Bytes expect;
    // Pixel (0, 0) is the top bit of the first byte, hence 0x80.
    expect.u16(0).u8(1).u8(1).i32(1).u8(0x80).fill(511, 0);
    EXPECT_EQ(written(t), expect.b);
    EXPECT_EQ(written(t).size(), 520u);
}

TEST(PixBlk1Record, ReadsBackAndRefusesShortRecords) {
    Bytes rec;
    // 0x0F leaves the first four pixels of each group of eight clear and sets the last four, so
    // the bit order is checked on the way in as well.
    rec.u16(0).u8(1).u8(1).i32(1).fill(512, 0x0F);
    PixBlk1 t;
    MemArc arc(static_cast<const void*>(rec.b.data()), static_cast<int32_t>(rec.b.size()));
    PixBlk1Ops::read(t, arc);
    ASSERT_TRUE(t.hasBits());
    EXPECT_EQ(t.getPixel(4, 0), 0xFFFF);
    EXPECT_EQ(t.getPixel(3, 0), 0);

    expectMalformed(Bytes().u16(0).u8(0).b);                            // head cut
    expectMalformed(Bytes().u16(0).u8(0).u8(1).i32(1).fill(100, 0).b);  // bits cut
}

// A one-bit tile is uniform at 0 or 0xFFFF only, so reading settles other values: 0x9000 has its
// top bit set and becomes 0xFFFF.
TEST(PixBlk1Record, StrayUniformValueIsReadByItsTopBit) {
    const auto rec = Bytes().u16(0x9000).u8(0).u8(1).i32(0).b;
    PixBlk1 t;
    MemArc arc(static_cast<const void*>(rec.data()), static_cast<int32_t>(rec.size()));
    PixBlk1Ops::read(t, arc);
    EXPECT_EQ(t.value, 0xFFFF);
}

TEST(PixBlk1Quadrants, ReadAndAssemble) {
    Bytes rec;
    // A quadrant record has a value, a second 16-bit word and a flag. With the flag at 0 no bits
    // follow and null is returned, with the value passed back through the reference. The second
    // word has no effect on what is checked here.
    rec.u16(0xFFFF).u16(0x1234).i32(0);        // uniform quadrant
    // A quadrant is 32 x 32 bits, so 128 bytes, 4 to a row.
    rec.u16(0).u16(0).i32(1).fill(128, 0xA5);  // bits
    MemArc arc(static_cast<const void*>(rec.b.data()), static_cast<int32_t>(rec.b.size()));
    uint16_t v0 = 0, v1 = 0;
    QuadrantBits q0 = PixBlk1Ops::readQuadrant(arc, v0);
    QuadrantBits q1 = PixBlk1Ops::readQuadrant(arc, v1);
    EXPECT_EQ(q0, nullptr);
    EXPECT_EQ(v0, 0xFFFF);
    ASSERT_NE(q1, nullptr);

    // The order is top left, top right, bottom left, bottom right. A null entry is filled from its
    // value, judged by the top bit, so 0x8000 sets the whole quadrant. An entry with bits ignores
    // its value.
    const uint8_t* quads[4] = {nullptr, q1.get(), nullptr, nullptr};
    const uint16_t values[4] = {v0, 0, 0, 0x8000};
    PixBlk1 t;
    PixBlk1Ops::assembleQuadrants(t, quads, values);
    EXPECT_EQ(t.dirty, 1);
    EXPECT_EQ(t.getPixel(0, 0), 0xFFFF);   // top left from the value
    EXPECT_EQ(t.getPixel(32, 5), 0xFFFF);  // 0xA5 = 1010 0101
    EXPECT_EQ(t.getPixel(33, 5), 0);
    EXPECT_EQ(t.getPixel(0, 40), 0);        // bottom left 0
    EXPECT_EQ(t.getPixel(63, 63), 0xFFFF);  // bottom right 0x8000

    Bytes cut;
    // The flag promises 128 bytes and only 10 are there, so the read throws instead of returning a
    // partly filled quadrant.
    cut.u16(0).u16(0).i32(1).fill(10, 0);
    MemArc shortArc(static_cast<const void*>(cut.b.data()), static_cast<int32_t>(cut.b.size()));
    uint16_t v = 0;
    EXPECT_THROW(PixBlk1Ops::readQuadrant(shortArc, v), Err);
}

TEST(PixBlk1Tile, ThresholdAndCompactEdges) {
    PixBlk1 t;
    // No sample is below a level of 0, so the result is uniform full and needs no bits.
    t.fromThreshold(testutil::tile16([](int x, int) { return static_cast<uint16_t>(x); }), 0);
    EXPECT_FALSE(t.hasBits());
    EXPECT_EQ(t.value, 0xFFFF);

    PixBlk1 f;
    f.materialize();
    // All bytes are equal but the pixels are not, so comparing bytes with one another is not
    // enough; they must all be 0 or all 0xFF.
    std::memset(f.bits, 0x0F, PixBlk1::kBytes);
    f.dirty = 1;
    EXPECT_FALSE(f.compact());
    EXPECT_TRUE(f.hasBits());
    EXPECT_EQ(f.dirty, 0);

    // The failed compact() cleared the mark, so it has to be set again before the next attempt.
    // The first bit of 0x0F is 0, and the tile takes that value although half its bits were set.
    f.dirty = 1;
    EXPECT_TRUE(f.compactRegion(1, 1));  // only the first bit is looked at
    EXPECT_EQ(f.value, 0);
}

TEST(PixBlk1Tile, ReduceFromCopiesAtStepOneInBothModes) {
    PixBlk1 src;
    src.setPixel(5, 9, 0xFFFF);
    src.setPixel(60, 2, 0xFFFF);
    const PixBlk1* sources[1] = {&src};
    // At step 1 a cell is a single bit, so "any" and "all" mean the same and both modes must give
    // an exact copy.
    for (int mode : {kAnyBitSet, kAllBitsSet}) {
        PixBlk1 out;
        PixBlk1Ops::reduceFrom(out, 1, sources, 64, 64, mode);
        ASSERT_TRUE(out.hasBits());
        EXPECT_EQ(std::memcmp(out.bits, src.bits, PixBlk1::kBytes), 0) << mode;
    }
}

// One bit of the first cell's four is set: enough for "any", not for "all". Each source fills a 32
// x 32 quarter, so pixels from column 32 on in the upper half come from the full tile and are set
// in either mode.
TEST(PixBlk1Tile, ReduceFromStepTwoAnyAndAll) {
    PixBlk1 full(0xFFFF), empty(0);
    PixBlk1 some;
    some.setPixel(0, 0, 0xFFFF);
    const PixBlk1* sources[4] = {&some, &full, &empty, &empty};
    PixBlk1 any, all;
    PixBlk1Ops::reduceFrom(any, 2, sources, 64, 64, kAnyBitSet);
    PixBlk1Ops::reduceFrom(all, 2, sources, 64, 64, kAllBitsSet);
    EXPECT_EQ(any.getPixel(0, 0), 0xFFFF);
    EXPECT_EQ(any.getPixel(1, 0), 0);
    EXPECT_EQ(any.getPixel(32, 0), 0xFFFF);
    EXPECT_EQ(any.getPixel(32, 40), 0);
    EXPECT_EQ(all.getPixel(0, 0), 0);
    EXPECT_EQ(all.getPixel(40, 10), 0xFFFF);
}

TEST(PixBlk1Tile, ReadIntoWithOffsets) {
    PixBlk1 src;
    src.setPixel(10, 20, 0xFFFF);
    PixBlk16 t16(0x1234);
    PixBlk1Ops::readInto16(src, t16, 64, 0);
    EXPECT_TRUE(t16.isUniform(0x1234));  // out of range: unchanged
    // Within the overlap clear bits are written too, as 0, so (11, 20) loses its 0x1234.
    PixBlk1Ops::readInto16(src, t16, 0, 0);
    EXPECT_EQ(t16.getPix(10, 20), 0xFFFF);
    EXPECT_EQ(t16.getPix(11, 20), 0);
    PixBlk16 shifted(7);
    // Source pixel (10, 20) lands at (5, 23), since 5 + 5 = 10 and 23 - 3 = 20. Rows 0..2 have no
    // source and keep their 7.
    PixBlk1Ops::readInto16(src, shifted, 5, -3);  // shifted(x, y) = src(x + 5, y - 3)
    EXPECT_EQ(shifted.getPix(5, 23), 0xFFFF);
    EXPECT_EQ(shifted.getPix(0, 0), 7);  // row -3 of the source does not exist
    PixBlk8 t8;
    PixBlk1Ops::readInto8(src, t8, 10, 20);
    EXPECT_EQ(t8.getByte(0, 0), 255);
    EXPECT_EQ(t8.getByte(1, 0), 0);
}

}  // namespace
}  // namespace JQ
