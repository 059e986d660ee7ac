// The 8-bit tile codec: exact bytes of the coded forms, depth limits, tile and quarter
// records. Round trips shared with the 16-bit codec: tile_codec_round_trip_test.cpp.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/codec/tile_codec_grow_buffer.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/support/tile_codec_test_util.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {
namespace {

using namespace tile_codec_test;

// Pins the 8-bit tile format in both directions: samples are encoded and compared with streams
// written out by hand, and those streams are decoded again. The tests work upwards from single
// blocks, through the choice between one block and a split, to whole tile records and the 32 x 32
// quarters that setFromQuarters() joins into a tile. The grow buffer under the encoder and the
// expansion of repeat masks are also tested on their own.
Bytes encode8(int w, int h, const Bytes& s, int maxDepth) {
    GrowBuffer out;
    encodeBlock8(w, h, s.data(), out, 0, maxDepth);
    return {out.bytes().begin(), out.bytes().end()};
}

Bytes tileBytes(Kind kind, uint32_t seed = 1) {
    return makeTileOf<uint8_t>(kind, seed);
}

// One block with its exact stream, used for encoding and decoding alike. samples must hold w * h
// entries, because the stream does not carry the size.
struct BlockCase {
    const char* name;
    int w, h;
    Bytes samples;
    Bytes expected;
};

TEST(TileCodec8, SmallBlocksTakeTheCheapestMode) {
    // Delta fields are packed from the low bits up: 1 and -2 with bias 7 are 8 and 5, giving 0x58.
    // Repeat masks run the other way, from the high bit down: new values at samples 0 and 6 give
    // 0x82, and the length 3 counts that mask byte plus two literals.
    const BlockCase cases[] = {
        // differences 1 -2 1 2 -4 2 0 need width 4 (bias 7)
        {"delta",
         4,
         2,
         {100, 101, 99, 100, 102, 98, 100, 100},
         Writer().u8(0).u8(1).u8(4).u8(100).u8(0x58).u8(0x98).u8(0x93).u8(0x07).out},
        // the jump of 190 leaves no width
        {"repeat",
         4,
         2,
         {10, 10, 10, 10, 10, 10, 200, 200},
         Writer().u8(0).u8(2).u16(3).u8(0x82).u8(10).u8(200).out},
        {"raw", 2, 1, {0, 255}, Writer().u8(0).u8(0).u8(0).u8(255).out},
        {"constant", 3, 3, Bytes(9, 77), Writer().u8(0).u8(127).u8(77).out},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode8(c.w, c.h, c.samples, 0), c.expected) << c.name;
        Bytes back(c.samples.size());
        MemArc arc(c.expected.data(), static_cast<int32_t>(c.expected.size()));
        decodeBlock8(c.w, c.h, back.data(), arc);
        EXPECT_EQ(back, c.samples) << c.name;
        EXPECT_EQ(arc.position, static_cast<int32_t>(c.expected.size())) << c.name;
    }
}

TEST(TileCodec8, ColumnRampIsOneDeltaBlockAtEveryLevel) {
    Bytes s(4096);
    for (int i = 0; i < 4096; ++i) s[i] = static_cast<uint8_t>(i % 64);
    // width 1, bias 0: a 1 for every step along a row, a 0 for every row start
    const Bytes packed = packBits(deltaOrder(s, 64, 64), 1, 512);
    const Bytes expected = Writer().u8(0).u8(1).u8(1).u8(0).bytes(packed).out;
    ASSERT_EQ(expected.size(), 516u);
    // The first row gives 63 ones and the start of the second row a zero. With the low bit first,
    // that is seven bytes of 0xff and then 0x7f.
    EXPECT_EQ(Bytes(expected.begin() + 4, expected.begin() + 12),
              (Bytes{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}));
    for (int level = 0; level <= 2; ++level) EXPECT_EQ(encode8(64, 64, s, level + 1), expected);
}

Bytes stripes() {
    Bytes s(4096);
    for (int i = 0; i < 4096; ++i) s[i] = static_cast<uint8_t>((i % 64) / 8 * 10);
    return s;
}

TEST(TileCodec8, StripesAreRepeatBlockOrConstantLeaves) {
    const Bytes s = stripes();
    Writer repeat;
    // Each stripe is 8 samples wide, so every mask byte is 0x80: a new value, then seven repeats.
    // 512 mask bytes and 512 literals make the length 1024.
    repeat.u8(0).u8(2).u16(1024).repeat(0x80, 512);
    for (int row = 0; row < 64; ++row)
        for (int v = 0; v < 80; v += 10) repeat.u8(v);
    ASSERT_EQ(repeat.out.size(), 1028u);
    // With one or two splits the smallest blocks are 32 or 16 wide and still hold several stripes,
    // so the single repeat block remains the choice.
    EXPECT_EQ(encode8(64, 64, s, 1), repeat.out);
    EXPECT_EQ(encode8(64, 64, s, 2), repeat.out);

    // Level 2: split down to 8 x 8 constant leaves.
    Writer split;
    split.u8(1);
    for (int q32 = 0; q32 < 4; ++q32) {
        split.u8(1);
        for (int q16 = 0; q16 < 4; ++q16) {
            split.u8(1);
            for (int q8 = 0; q8 < 4; ++q8) {
                // Only the column matters, as stripes run from top to bottom. For q32 = 1, q16 =
                // 0, q8 = 1, x is 40 and the value 50.
                const int x = (q32 % 2) * 32 + (q16 % 2) * 16 + (q8 % 2) * 8;
                split.u8(0).u8(127).u8(x / 8 * 10);
            }
        }
    }
    // 64 leaves of 3 bytes make 192, and 1 + 4 + 16 split marks add 21.
    ASSERT_EQ(split.out.size(), 213u);
    EXPECT_EQ(Bytes(split.out.begin(), split.out.begin() + 9),
              (Bytes{1, 1, 1, 0, 0x7f, 0, 0, 0x7f, 0x0a}));
    EXPECT_EQ(encode8(64, 64, s, 3), split.out);
}

TEST(TileCodec8, OddSidesAndTheDepthLimitStopSplitting) {
    // Halves of different values split cheaply when allowed.
    Bytes halves(6 * 4);
    // The middle of the 6 x 4 block falls on the edge between the values, so all four 3 x 2
    // quarters are constant.
    for (int i = 0; i < 24; ++i) halves[i] = (i % 6) < 3 ? 5 : 200;
    EXPECT_EQ(encode8(6, 4, halves, 1)[0], 1);
    EXPECT_EQ(encode8(6, 4, halves, 0)[0], 0);  // at the maximum depth
    Bytes odd(5 * 4);
    for (int i = 0; i < 20; ++i) odd[i] = (i % 5) < 2 ? 5 : 200;
    // A width of 5 cannot be halved, so the block stays whole although the limit would allow four
    // splits.
    EXPECT_EQ(encode8(5, 4, odd, 4)[0], 0);
}

TEST(TileCodec8, UniformTileAndBlockOfOneValue) {
    PixBlk8 uniform(0x8080);
    uniform.dirty = 3;
    const Bytes rec = recorded([&](ARCBase& a) { uniform.write(a, 2); });
    EXPECT_EQ(rec, Writer().u16(0x8080).u8(3).u8(8).u8(0).u8(0).u8(0).u8(0).out);
    PixBlk8 back(0);
    // The target is given a block first, so the read has to drop it for hasBlock() to become
    // false.
    back.takeBlock();
    MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
    back.read(arc);
    EXPECT_FALSE(back.hasBlock());
    EXPECT_EQ(back.value, 0x8080);
    EXPECT_EQ(back.dirty, 3);

    PixBlk8 full(0x1111);
    full.takeBlock();
    std::fill_n(full.data, 4096, uint8_t{0x42});
    const Bytes rec2 = recorded([&](ARCBase& a) { full.write(a, 0); });
    EXPECT_EQ(rec2, Writer().u16(0x1111).u8(0).u8(8).u8(2).u8(0).u8(0x7f).u8(0x42).out);
    MemArc arc2(rec2.data(), static_cast<int32_t>(rec2.size()));
    // Reads into the tile that has just become uniform, so the read must also provide a block
    // again.
    back.read(arc2);
    ASSERT_TRUE(back.hasBlock());  // the record does not make it uniform
    EXPECT_EQ(Bytes(back.data, back.data + 4096), Bytes(4096, 0x42));
}

TEST(TileCodec8, ReadKeepsTheTilesOwnDepthAndByteWord) {
    // A stray word or depth byte in a record cannot break the tile's invariants.
    const Bytes rec = Writer().u16(0x1234).u8(0).u8(3).u8(0).u8(0).u8(0).u8(0).out;
    PixBlk8 back;
    MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
    back.read(arc);
    // The high byte is copied over the low one, so 0x1234 becomes 0x1212; the depth byte 3 is not
    // taken over.
    EXPECT_EQ(back.value, 0x1212);
    EXPECT_EQ(back.depth, 8);
}

TEST(TileCodec8, GrowBufferGrowsByItsStep) {
    // Starts with room for 16 bytes and a step of 256. append() returns the offset at which the
    // new bytes begin. The second call needs 20 bytes, so the capacity becomes 20 + 256 = 276.
    GrowBuffer b(16, 256);
    EXPECT_EQ(b.append("0123456789", 10), 0);
    EXPECT_EQ(b.capacity(), 16);
    EXPECT_EQ(b.append(nullptr, 10), 10);  // reserves and counts
    EXPECT_EQ(b.capacity(), 20 + 256);
    EXPECT_EQ(b.length(), 20);
    // Growing must keep the earlier contents. Only the first ten bytes are compared, since the
    // reserved ones were never written.
    EXPECT_EQ(Bytes(b.data(), b.data() + 10),
              Bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST(TileCodec8, RawPresenceIsRead) {
    Writer w;
    w.u16(0).u8(0).u8(8).u8(1).u8(0).u8(0).u8(0);
    Bytes s = tileBytes(Kind::noise, 3);
    w.bytes(s);
    PixBlk8 back;
    MemArc arc(w.out.data(), static_cast<int32_t>(w.out.size()));
    back.read(arc);
    ASSERT_TRUE(back.hasBlock());
    EXPECT_EQ(Bytes(back.data, back.data + 4096), s);
}

TEST(TileCodec8, QuartersRoundTripAndJoin) {
    const Bytes s = tileBytes(Kind::photo, 5);
    for (int level = 0; level <= 2; ++level) {
        const Bytes rec = recorded([&](ARCBase& a) {
            // The whole tile is passed each time; q % 2 and q / 2 choose the column and row of the
            // quarter to write.
            for (int q = 0; q < 4; ++q) writeTile8(a, s.data(), 0x5555, q % 2, q / 2, level);
            writeTile8(a, nullptr, 0x9a9a, 1, 1, level);
        });
        MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
        std::array<BufferPtr<uint8_t>, 4> quarters;
        uint16_t values[4] = {};
        for (int q = 0; q < 4; ++q) {
            quarters[q] = readTileQuarter8(arc, values[q]);
            ASSERT_TRUE(quarters[q]);
            EXPECT_EQ(values[q], 0x5555);
            // The right-hand index maps a quarter sample back to the tile: for q = 3, x = 1, y = 2
            // it is (32 + 2) * 64 + 32 + 1 = 2209.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(quarters[q][y * 32 + x],
                              s[((q / 2) * 32 + y) * 64 + (q % 2) * 32 + x]);
        }
        uint16_t emptyValue = 0;
        EXPECT_FALSE(readTileQuarter8(arc, emptyValue));
        EXPECT_EQ(emptyValue, 0x9a9a);
        EXPECT_EQ(arc.position, static_cast<int32_t>(rec.size()));

        PixBlk8 tile;
        // Quarter 2 is left out on purpose although it was read, so the join has to fill the lower
        // left with the byte 0x9a taken from its word 0x9a9a.
        const uint8_t* parts[4] = {quarters[0].get(), quarters[1].get(), nullptr,
                                   quarters[3].get()};
        const uint16_t partValues[4] = {0, 0, 0x9a9a, 0};
        tile.setFromQuarters(parts, partValues);
        ASSERT_TRUE(tile.hasBlock());
        EXPECT_EQ(tile.dirty, 1);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(tile.data[y * 64 + x], (x < 32 && y >= 32) ? 0x9a : s[y * 64 + x]);
    }
    // A quarter record of a uniform tile: has-samples 0, depth 8, four zero bytes.
    const Bytes rec = recorded([&](ARCBase& a) { writeTile8(a, nullptr, 0x2121, 0, 1, 2); });
    EXPECT_EQ(rec, Writer().u16(0x2121).u8(0).u8(8).u8(0).u8(0).u8(0).u8(0).out);
}

TEST(TileCodec8, RepeatExpansionFollowsTheMask) {
    // 11 samples: mask 0xff then 0b101 (+ unused bits), literals for every flag.
    const Bytes block = {0xff, 0xa0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Bytes out(11);
    decodeRepeatBlock8(11, block.data(), static_cast<int32_t>(block.size()), out.data());
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10}));
    uint8_t eight[8];
    uint8_t current = 0;
    const uint8_t lits[] = {4, 6};
    // 0x41 is 01000001: sample 0 has no flag and takes the current value passed in, 0, while
    // samples 1 and 7 fetch 4 and 6. The returned pointer stands just after the two literals used.
    EXPECT_EQ(maskByteExpanders8(0x41)(eight, lits, current), lits + 2);
    EXPECT_EQ(Bytes(eight, eight + 8), (Bytes{0, 4, 4, 4, 4, 4, 4, 6}));
}

}  // namespace
}  // namespace JQ
