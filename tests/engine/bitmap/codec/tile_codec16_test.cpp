// The 16-bit tile codec: exact bytes of the coded forms and of the tile records (uniform,
// coded, 8-bit), mode choice and ties, quarters. Round trips shared with the 8-bit codec:
// tile_codec_round_trip_test.cpp.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec_grow_buffer.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/support/tile_codec_test_util.h"
#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {
namespace {

using namespace tile_codec_test;
using Samples = std::vector<uint16_t>;

// Pins the 16-bit tile format by comparing encoder output with byte streams put together by hand,
// and by feeding such streams to the decoder. encode16() and decode16() deal with a bare block
// stream, recordOf() and readRecord() with a whole tile record, meaning a head followed by that
// stream. The reading helpers also check that the archive stops exactly at the end of the input. A
// record written at level n holds the same block stream as encode16() with a depth limit of n + 1.
Bytes encode16(int w, int h, const Samples& s, int maxDepth) {
    GrowBuffer out;
    encodeBlock16(w, h, s.data(), out, 0, maxDepth);
    return {out.bytes().begin(), out.bytes().end()};
}

// The stream carries no size, so w and h must be those used for encoding. The position check
// catches a decoder that returns the right samples but reads too few or too many bytes, which
// would throw off the record after it.
Samples decode16(int w, int h, const Bytes& b) {
    Samples s(static_cast<size_t>(w * h));
    MemArc arc(b.data(), static_cast<int32_t>(b.size()));
    decodeBlock16(w, h, s.data(), arc);
    EXPECT_EQ(arc.position, static_cast<int32_t>(b.size()));
    return s;
}

Samples tileSamples(Kind kind, uint32_t seed = 1) {
    return makeTileOf<uint16_t>(kind, seed);
}

// takeBlock() must come before the copy, since it provides the storage behind data. The tile's
// value is set independently of the samples, which lets tests tell the two apart; s may hold at
// most 4096 samples.
PixBlk16 tileOf(const Samples& s, uint16_t value = 0, uint8_t dirty = 1) {
    PixBlk16 t(value);
    t.takeBlock();
    std::copy(s.begin(), s.end(), t.data);
    t.dirty = dirty;
    return t;
}

Bytes recordOf(const PixBlk16& t, int level) {
    return recorded([&](ARCBase& a) { t.write(a, level); });
}

// Starts from 0x7777, so a read that fails to replace the value shows up in the caller's
// comparison.
PixBlk16 readRecord(const Bytes& rec) {
    PixBlk16 t(0x7777);
    MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
    t.read(arc);
    EXPECT_EQ(arc.position, static_cast<int32_t>(rec.size()));
    return t;
}

TEST(TileCodec16, UniformTileIsEightBytes) {
    PixBlk16 t(0xBEEF);
    t.dirty = 1;
    const Bytes rec = recordOf(t, 2);
    // The head is the value with its low byte first, the dirty byte, the depth and a form byte;
    // form 0 means no samples and is followed by three zero bytes.
    EXPECT_EQ(rec, Writer().u16(0xBEEF).u8(1).u8(16).u8(0).u8(0).u8(0).u8(0).out);
    PixBlk16 back = readRecord(rec);
    EXPECT_FALSE(back.hasBlock());
    EXPECT_EQ(back.value, 0xBEEF);
    EXPECT_EQ(back.dirty, 1);
    EXPECT_EQ(back.depth, 16);
}

TEST(TileCodec16, BlockOfOneWideValueIsAConstantBlock) {
    // The bytes of 0x1234 differ, so the 16-bit form is kept. After the five head bytes, 0 marks
    // an unsplit block, 0x7f a constant one, and a single word stands for all 4096 samples.
    // Reading still gives a tile with a block, not a uniform one.
    const Bytes rec = recordOf(tileOf(Samples(4096, 0x1234), 0x0102, 0), 1);
    EXPECT_EQ(rec, Writer().u16(0x0102).u8(0).u8(16).u8(2).u8(0).u8(0x7f).u16(0x1234).out);
    PixBlk16 back = readRecord(rec);
    ASSERT_TRUE(back.hasBlock());
    EXPECT_EQ(Samples(back.data, back.data + 4096), Samples(4096, 0x1234));
    EXPECT_EQ(back.value, 0x0102);
}

TEST(TileCodec16, ByteSamplesAreStoredAsAnEightBitRecord) {
    // all 0, all 0xFFFF, and a mix of b * 257 values
    Samples mix(4096);
    // Multiplying by 257 puts the same byte in both halves: i = 1 gives 7 * 257 = 0x0707. Such
    // samples lose nothing when stored as 8 bits.
    for (int i = 0; i < 4096; ++i) mix[i] = static_cast<uint16_t>((i * 7 % 256) * 257);
    for (const Samples& s : {Samples(4096, 0), Samples(4096, 0xFFFF), mix}) {
        const Bytes rec = recordOf(tileOf(s, 0xAB12, 0), 2);
        ASSERT_GT(rec.size(), 10u);
        // outer head with form 18, then an 8-bit record: value (high byte) * 257, modified 1
        EXPECT_EQ(Bytes(rec.begin(), rec.begin() + 10),
                  (Bytes{0x12, 0xAB, 0, 16, 18, 0xAB, 0xAB, 1, 8, 2}));
        // The samples survive this form, but the tile's word and dirty byte do not: 0xAB12 comes
        // back as 0xABAB, and dirty 0 as 1.
        PixBlk16 back = readRecord(rec);
        ASSERT_TRUE(back.hasBlock());
        EXPECT_EQ(Samples(back.data, back.data + 4096), s);
        EXPECT_EQ(back.value, 0xABAB);  // the inner record's word
        EXPECT_EQ(back.dirty, 1);
    }
    // Thirteen bytes in all: five of outer head, five of inner head and a three-byte constant
    // block whose sample takes one byte.
    const Bytes flat = recordOf(tileOf(Samples(4096, 0x4242), 0), 0);
    EXPECT_EQ(flat, (Bytes{0, 0, 1, 16, 18, 0, 0, 1, 8, 2, 0, 0x7f, 0x42}));

    // One sample with unequal bytes keeps the 16-bit form.
    Samples odd = mix;
    odd[2000] = 0x1213;
    // Byte 4 is the form: 2 for 16-bit coded data, where the mix without the odd sample gave 18.
    EXPECT_EQ(recordOf(tileOf(odd), 2)[4], 2);
}

TEST(TileCodec16, EightBitRecordWithoutSamplesGivesUniformTile) {
    const Bytes rec = Writer()
                          .u16(0x1111)
                          .u8(0)
                          .u8(16)
                          .u8(18)
                          .u16(0x5656)
                          .u8(1)
                          .u8(8)
                          .u8(0)
                          .u8(0)
                          .u8(0)
                          .u8(0)
                          .out;
    // The inner record decides: its word 0x5656 replaces the outer 0x1111, and its dirty 1 the
    // outer 0.
    PixBlk16 back = readRecord(rec);
    EXPECT_FALSE(back.hasBlock());
    EXPECT_EQ(back.value, 0x5656);
    EXPECT_EQ(back.dirty, 1);
}

TEST(TileCodec16, RampIsAWidthSevenDeltaBlock) {
    Samples s(4096);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) s[y * 64 + x] = static_cast<uint16_t>(37 * x + 11 * y);
    // Steps along a row are 37, and a row start differs from the one above by 11. Width 7 has bias
    // 63 and covers -63 to 64, so the fields are 100 and 74; width 6 would end at 32. 4095 fields
    // of 7 bits fill 3584 bytes.
    std::vector<int> fields = deltaOrder(s, 64, 64);
    for (int& f : fields) f += 63;
    const Bytes expected = Writer().u8(0).u8(1).u8(7).u16(0).bytes(packBits(fields, 7, 3584)).out;
    for (int level = 0; level <= 2; ++level) {
        EXPECT_EQ(encode16(64, 64, s, level + 1), expected);
        const Bytes rec = recordOf(tileOf(s), level);
        // Skips the five head bytes, leaving the bare block stream.
        EXPECT_EQ(Bytes(rec.begin() + 5, rec.end()), expected);
        PixBlk16 back = readRecord(rec);
        EXPECT_EQ(Samples(back.data, back.data + 4096), s);
    }
}

TEST(TileCodec16, DeltaWidthLimits) {
    // +16384 and -16383 alternate: the widest width, 15
    Samples widest;
    for (int i = 0; i < 32; ++i) widest.push_back(static_cast<uint16_t>(i / 2 + (i % 2) * 16384));
    struct Case {
        Samples s;
        int mode;   // mode byte of the leaf
        int width;  // width byte for delta
    } const cases[] = {
        {{100, 101, 100, 102, 101, 103, 102, 101}, 1, 2},  // -1 .. 2
        {widest, 1, 15},
        {{0, 16385, 16385, 16385, 16385, 16385, 16385, 16385}, 2, 0},  // beyond: repeat
        {{16384, 0, 5, 9, 2, 8, 1, 3}, 0, 0},                          // -16384: raw
    };
    // Each case is a single row with splitting turned off. In the third, the jump of 16385 is one
    // beyond width 15, and two runs make repeat cheap; in the fourth, eight different values make
    // repeat longer than raw.
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.s.size());
        const Bytes b = encode16(n, 1, c.s, 0);
        ASSERT_GE(b.size(), 3u);
        EXPECT_EQ(b[1], c.mode);
        // Byte 2 is a width only in delta mode; in raw it is already sample data, and in repeat
        // part of the length.
        if (c.mode == 1) {
            EXPECT_EQ(b[2], c.width);
        }
        EXPECT_EQ(decode16(n, 1, b), c.s);
    }
}

TEST(TileCodec16, TiesGoToRawThenToTheSplit) {
    // raw 32 = repeat 2 + 2 * 14 runs + 2, no delta width fits
    Samples tie = {0, 0, 0};
    // Jumps of 40000 rule out delta, and the depth limit of 0 below rules out a split, so only raw
    // and repeat compete.
    for (int i = 3; i < 16; ++i) tie.push_back(i % 2 ? 40000 : 0);
    Writer raw;
    raw.u8(0).u8(0);
    for (uint16_t v : tie) raw.u16(v);
    EXPECT_EQ(encode16(4, 4, tie, 0), raw.out);

    // plain: repeat 2 + 2 * 12 runs + 2 = 28; split: quadrant streams of 10 + 4 + 7 + 7 bytes
    const Samples split = {0, 7, 0, 40000, 7, 7, 7, 7, 0, 7, 0, 7, 0, 0, 7, 0};
    // The 8 x 2 block splits into four rows of four. 0 7 0 40000 stays raw and 7 7 7 7 is
    // constant. The last two are deltas of width 4 with bias 7: steps of 7, -7, 7 become 14, 0,
    // 14, packed from the low bits up.
    const Bytes expected = Writer()
                               .u8(1)
                               .u8(0)
                               .u8(0)
                               .u16(0)
                               .u16(7)
                               .u16(0)
                               .u16(40000)
                               .u8(0)
                               .u8(127)
                               .u16(7)
                               .u8(0)
                               .u8(1)
                               .u8(4)
                               .u16(0)
                               .u16(0x0E0E)  // 14, 0, 14
                               .u8(0)
                               .u8(1)
                               .u8(4)
                               .u16(0)
                               .u16(0x00E7)  // 7, 14, 0
                               .out;
    EXPECT_EQ(encode16(8, 2, split, 1), expected);
    EXPECT_EQ(decode16(8, 2, expected), split);
}

TEST(TileCodec16, HalvesSplitIntoFourConstantsAtEveryLevel) {
    Samples s(4096);
    for (int i = 0; i < 4096; ++i) s[i] = (i % 64) < 32 ? 1 : 2;
    // Leaves come in the order top left, top right, bottom left, bottom right, hence 1, 2, 1, 2.
    // That is 17 bytes, against 512 bytes of fields for a delta block of width 1.
    const Bytes expected = Writer()
                               .u8(1)
                               .u8(0)
                               .u8(0x7f)
                               .u16(1)
                               .u8(0)
                               .u8(0x7f)
                               .u16(2)
                               .u8(0)
                               .u8(0x7f)
                               .u16(1)
                               .u8(0)
                               .u8(0x7f)
                               .u16(2)
                               .out;
    for (int level = 0; level <= 2; ++level) EXPECT_EQ(encode16(64, 64, s, level + 1), expected);
}

TEST(TileCodec16, RawFormAndRepeatWithEveryFlag) {
    const Samples s = tileSamples(Kind::noise, 9);
    Writer w;
    // Form 1 is followed by three more bytes and then plain samples, so its head is eight bytes
    // long where that of form 2 is five.
    w.u16(0).u8(0).u8(16).u8(1).u8(0).u8(0).u8(0);
    for (uint16_t v : s) w.u16(v);
    PixBlk16 back = readRecord(w.out);
    ASSERT_TRUE(back.hasBlock());
    EXPECT_EQ(Samples(back.data, back.data + 4096), s);

    // 16 samples, every mask bit set: the stored values in order
    Writer rep;
    // The length word counts what follows it: 2 mask bytes and 16 literals of 2 bytes, 34 in all.
    rep.u8(0).u8(2).u16(2 + 32).u8(0xff).u8(0xff);
    Samples values;
    for (int i = 0; i < 16; ++i) values.push_back(static_cast<uint16_t>(i * 4099));
    for (uint16_t v : values) rep.u16(v);
    EXPECT_EQ(decode16(4, 4, rep.out), values);
}

TEST(TileCodec16, QuartersAreReadAndJoined) {
    const Samples s = tileSamples(Kind::photo, 4);
    Samples q0(s.begin(), s.begin() + 1024);
    Writer w;
    // Dirty and depth are both 9 here, yet the reader must simply pass over them and return the
    // word with a null buffer.
    w.u16(0x1000).u8(9).u8(9).u8(0).u8(0).u8(0).u8(0);   // no samples
    w.u16(0x2000).u8(1).u8(16).u8(1).u8(0).u8(0).u8(0);  // raw
    for (uint16_t v : q0) w.u16(v);
    w.u16(0x3000).u8(1).u8(16).u8(2).bytes(encode16(32, 32, q0, 2));  // coded
    MemArc arc(w.out.data(), static_cast<int32_t>(w.out.size()));
    uint16_t v[4] = {};
    std::array<BufferPtr<uint16_t>, 4> quarters;
    for (int q = 0; q < 3; ++q) quarters[q] = readTileQuarter16(arc, v[q]);
    EXPECT_EQ(arc.position, static_cast<int32_t>(w.out.size()));
    EXPECT_FALSE(quarters[0]);
    EXPECT_EQ(v[0], 0x1000);
    ASSERT_TRUE(quarters[1] && quarters[2]);
    EXPECT_EQ(Samples(quarters[1].get(), quarters[1].get() + 1024), q0);
    EXPECT_EQ(Samples(quarters[2].get(), quarters[2].get() + 1024), q0);

    PixBlk16 tile(5);
    // A null part is filled with its entry in values; where a part is given, that entry is
    // ignored. So quarters 0 and 3 become flat, and 1 and 2 take q0.
    const uint16_t* parts[4] = {nullptr, quarters[1].get(), quarters[2].get(), nullptr};
    const uint16_t values[4] = {0x1000, 0, 0, 0xFFFF};
    tile.setFromQuarters(parts, values);
    ASSERT_TRUE(tile.hasBlock());
    EXPECT_EQ(tile.value, 0);
    EXPECT_EQ(tile.dirty, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Quarters are numbered row by row: x = 40, y = 10 lies in quarter 1, at sample 10 *
            // 32 + 8 = 328 of that quarter.
            const int q = (y / 32) * 2 + x / 32;
            const uint16_t want = q == 0 ? 0x1000 : q == 3 ? 0xFFFF : q0[(y % 32) * 32 + x % 32];
            ASSERT_EQ(tile.data[y * 64 + x], want) << x << "," << y;
        }
}

}  // namespace
}  // namespace JQ
