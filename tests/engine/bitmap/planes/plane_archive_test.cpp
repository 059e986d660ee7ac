// The pixel part of a plane in an archive: exact framing of uniform planes, the record forms
// of each format level, the compression level rule, round trips through the reader, and the
// reader's refusal of malformed parts.

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/planes/plane_archive.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/support/record_bytes.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {
namespace {

using Bytes = testutil::RecordBytes;

// Returns exactly the bytes written: the 4 MiB buffer is cut to the archive's position, so tests
// can compare whole parts and their sizes.
std::vector<uint8_t> save(FBitmap& p, int32_t level) {
    std::vector<uint8_t> buf(1 << 22);
    MemArc arc(buf.data(), static_cast<int32_t>(buf.size()));
    arc.formatLevel = level;
    p.savePixels(arc, nullptr);
    buf.resize(arc.position);
    return buf;
}

// No format level is set for reading, so the loader has to learn the form from the bytes
// themselves.
template <class P>
void load(P& p, const std::vector<uint8_t>& bytes) {
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    loadPlanePixels(p, arc);
}

TEST(PlaneArchive, NewPlaneFraming) {
    FBitmap16Bit p(100, 100, 0);
    // The table size comes first, then for each super-tile its value, a form byte, another byte
    // and a presence field, then the closing marker. Level 1 closes with 99999998 and a block
    // length; the other two levels close with 99999999 alone.
    EXPECT_EQ(save(p, 2), Bytes().i32(1).i32(1).u16(0).u8(2).u8(0).i32(0).i32(99999999).b);
    EXPECT_EQ(save(p, 1), Bytes().i32(1).i32(1).u16(0).u8(2).u8(0).i32(0).i32(99999998).i32(0).b);
    EXPECT_EQ(save(p, 0), Bytes().i32(1).i32(1).u16(0).u8(0).u8(0).i32(0).i32(99999999).b);
    FBitmap8Bit p8(300, 10, 0);
    p8.fill(PixVec(uint16_t{0x1200}), 0);
    Bytes e;
    e.i32(2).i32(1);
    // 300 pixels span two super-tiles, and the 8-bit plane repeats its byte, so 0x1200 is stored
    // as 0x1212.
    for (int i = 0; i < 2; ++i) e.u16(0x1212).u8(2).u8(0xF8).i32(0);
    e.i32(99999999);
    EXPECT_EQ(save(p8, 2), e.b);
    FBitmap1Bit p1(10, 10, 0);
    // Offset 11 is the byte after the form: 8 for the table size, 2 for the value, 1 for the form.
    EXPECT_EQ(save(p1, 2)[11], 0x01);
}

TEST(PlaneArchive, ReportsProgressPerSuperTile) {
    struct Counting : FBitmap::Progress {
        int32_t total = -1, steps = 0, ends = 0;
        void begin(int32_t t, const char*) override { total = t; }
        void step(int32_t n) override { steps += n; }
        int32_t end() override { return ++ends; }
    } progress;
    FBitmap8Bit p(600, 300, 0);
    std::vector<uint8_t> buf(4096);
    MemArc arc(buf.data(), static_cast<int32_t>(buf.size()));
    arc.formatLevel = 2;
    p.savePixels(arc, &progress);
    // 600 x 300 pixels make 3 x 2 super-tiles. The steps are summed, so they must add up to the
    // announced total, and end must come exactly once.
    EXPECT_EQ(progress.total, 6);
    EXPECT_EQ(progress.steps, 6);
    EXPECT_EQ(progress.ends, 1);
}

TEST(PlaneArchive, CompressionLevelBySuperTileCount) {
    // The inputs sit on both sides of each limit, 3 against 4 and 10 against 11.
    EXPECT_EQ(planeCompressionLevel(3), 2);
    EXPECT_EQ(planeCompressionLevel(4), 1);
    EXPECT_EQ(planeCompressionLevel(10), 1);
    EXPECT_EQ(planeCompressionLevel(11), 0);
}

// The tile records of the first super-tile: 16 entries of a length and the bytes.
std::vector<std::vector<uint8_t>> tileEntries(const std::vector<uint8_t>& part) {
    std::vector<std::vector<uint8_t>> out;
    // The head is 2 + 1 + 1 + 4 bytes. The presence field in it is not looked at, so the caller
    // must pass a part whose first super-tile has tile entries.
    size_t at = 8 + 8;  // table size, record head
    for (int i = 0; i < 16; ++i) {
        // Lengths are little-endian. The top byte is shifted as unsigned because shifting it as
        // int could overflow.
        const int32_t n = int32_t(part[at] | part[at + 1] << 8 | part[at + 2] << 16 |
                                  uint32_t(part[at + 3]) << 24);
        at += 4;
        out.emplace_back(part.begin() + at, part.begin() + at + n);
        at += n;
    }
    return out;
}

// Encodes a tile on its own at a given level, as the reference for entries found in a saved plane.
// The buffer is twice the 8192 bytes of raw 16-bit samples.
std::vector<uint8_t> tileBytes(const PixBlk16& t, int level) {
    std::vector<uint8_t> buf(16384);
    MemArc arc(buf.data(), static_cast<int32_t>(buf.size()));
    t.write(arc, level);
    buf.resize(arc.position);
    return buf;
}

TEST(PlaneArchive, TileRecordsUseTheLevelOfThePlaneSizeAndPackedBytesAsTheyAre) {
    testutil::SampleSource rnd(17);
    const PixBlk16 noise = rnd.tile();
    // At height 256 these widths give 3, 4 and 11 super-tiles, one plane for each compression
    // level.
    for (auto [w, level] : {std::pair{768, 2}, std::pair{1024, 1}, std::pair{2816, 0}}) {
        FBitmap16Bit p(w, 256, 0);
        p.writeTile(noise, {64, 0}, false);
        const auto entries = tileEntries(save(p, 2));
        EXPECT_EQ(entries[1], tileBytes(noise, level)) << w;
        EXPECT_EQ(entries[0], tileBytes(PixBlk16(0), level)) << w;
    }
    FBitmap16Bit p(100, 100, 0);
    p.writeTile(noise, {0, 64}, false);
    p.pack();
    // Tiles are numbered along rows of four, so pixel (0, 64) lies in tile 4.
    const PackedTile& packed = p.superTiles[0].packed[4];
    const auto entries = tileEntries(save(p, 2));
    EXPECT_EQ(entries[4], std::vector<uint8_t>(packed.data, packed.data + packed.length));
    EXPECT_TRUE(p.superTiles[0].isPacked(4));  // written without unpacking
}

TEST(PlaneArchive, SavingCompactsChangedSuperTiles) {
    FBitmap16Bit p(64, 64, 0);
    p.setPixel({1, 1}, 5, false);
    // Restoring the pixel makes the samples equal again while the super-tile is still split;
    // saving has to merge it back.
    p.setPixel({1, 1}, 0, false);
    const auto bytes = save(p, 2);
    // 8 bytes of table size, 8 of record head and 4 of closing marker, with no tile entries.
    EXPECT_EQ(bytes.size(), 20u);
    EXPECT_TRUE(p.superTiles[0].isUniform());
}

// Mixes the awkward placements: a tile at (30, 40) that straddles four tiles, one at (250, 200)
// that crosses super-tiles and runs past the right and bottom edges, the plane's very last pixel,
// and an aligned tile. A uniform background fills the rest.
template <class P>
void roundTrip(int32_t level, uint32_t seed) {
    SCOPED_TRACE(level);
    testutil::SampleSource rnd(seed);
    P p(300, 260, 0);
    p.fill(PixVec(uint16_t{0x9000}), 0);
    p.writeTile(rnd.tile(), {30, 40}, false);
    p.writeTile(rnd.tile(), {250, 200}, false);
    p.setPixel({299, 259}, 0x1234, false);
    p.writeTile(rnd.tile(), {0, 128}, false);
    p.pack();  // packed tiles are written as they are
    const auto bytes = save(p, level);
    // The quarter form keeps 8 bits: a 16-bit plane goes into it as an 8-bit one (kind 6) and
    // reads back as one.
    using Read = std::conditional_t<std::is_same_v<P, FBitmap16Bit>, FBitmap8Bit, P>;
    const auto check = [&](auto& q) {
        load(q, bytes);
        for (int32_t y = 0; y < 260; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const uint16_t want = p.getPixel({x, y});
                // The quarter form keeps the high byte and repeats it: 0x1234 becomes 0x12 * 257 =
                // 0x1212. Values from 8-bit and 1-bit planes already repeat their byte and come
                // through unchanged.
                const uint16_t expect = level == 0 ? uint16_t((want >> 8) * 257) : want;
                ASSERT_EQ(q.getPixel({x, y}), expect) << x << "," << y;
            }
    };
    if (level == 0) {
        Read q(300, 260, 0);
        check(q);
    } else {
        P q(300, 260, 0);
        check(q);
    }
}

TEST(PlaneArchive, RoundTripsOfEveryDepthAndForm) {
    for (int32_t level : {0, 1, 2}) {
        roundTrip<FBitmap16Bit>(level, 3);
        roundTrip<FBitmap8Bit>(level, 4);
        roundTrip<FBitmap1Bit>(level, 5);
    }
}

// Every cut must raise errMalformed; being accepted or raising another code fails the test. A
// fresh plane is used for each cut so that a half-finished load cannot affect the next one.
template <class P>
void refusesEveryTruncation() {
    testutil::SampleSource rnd(8);
    P p(200, 100, 0);
    p.writeTile(rnd.tile(), {64, 0}, false);
    for (int32_t level : {0, 2}) {
        const auto bytes = save(p, level);
        // Each length is tried through the first 64 bytes, where the framing starts, then every
        // 37th to keep the run short. The full length is never reached.
        for (size_t n = 0; n < bytes.size(); n += (n < 64 ? 1 : 37)) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
            P q(200, 100, 0);
            try {
                load(q, cut);
                ADD_FAILURE() << "accepted " << n << " of " << bytes.size();
            } catch (Err e) {
                ASSERT_EQ(e, errMalformed) << n;
            }
        }
    }
}

TEST(PlaneArchive, ReaderRefusesTruncatedParts) {
    refusesEveryTruncation<FBitmap16Bit>();
    refusesEveryTruncation<FBitmap8Bit>();
    refusesEveryTruncation<FBitmap1Bit>();
}

TEST(PlaneArchive, ReaderRefusesBadFieldsWithoutAllocatingForThem) {
    FBitmap16Bit q(100, 100, 0);
    // Gives 0 when the part is accepted and the error code otherwise. The same plane serves all
    // calls, so the last one also shows that it can still be loaded after the refusals.
    const auto tryLoad = [&](const Bytes& b) {
        try {
            load(q, b.b);
            return 0;
        } catch (Err e) {
            return static_cast<int>(e);
        }
    };
    EXPECT_EQ(tryLoad(Bytes().i32(2).i32(1)), errMalformed);  // table of another size
    EXPECT_EQ(tryLoad(Bytes().i32(1).i32(1).u16(0).u8(7).u8(0).i32(0).i32(99999999)),
              errMalformed);  // unknown form
    EXPECT_EQ(tryLoad(Bytes().i32(1).i32(1).u16(0).u8(2).u8(0).i32(5).i32(99999999)),
              errMalformed);  // presence not 0 or 1
    EXPECT_EQ(tryLoad(Bytes().i32(1).i32(1).u16(0).u8(2).u8(0).i32(1).i32(0x7FFFFFFF)),
              errMalformed);  // huge tile length
    EXPECT_EQ(tryLoad(Bytes().i32(1).i32(1).u16(0).u8(2).u8(0).i32(0).i32(12345)),
              errMalformed);  // unknown closing marker
    EXPECT_EQ(tryLoad(Bytes().i32(1).i32(1).u16(0).u8(2).u8(0).i32(0).i32(99999998).i32(1 << 30)),
              errMalformed);  // block longer than what remains
    // A block of 2 bytes after the marker is accepted when its bytes are all there, and the
    // super-tile's value 7 reaches the pixels.
    EXPECT_EQ(tryLoad(Bytes().i32(1).i32(1).u16(7).u8(2).u8(0).i32(0).i32(99999998).i32(2).u16(0)),
              0);
    EXPECT_EQ(q.getPixel({5, 5}), 7);
}

// A tile entry with samples is kept as stored and decoded at its first use; a uniform entry is
// read at once.
TEST(PlaneArchive, TileEntriesWithSamplesStayPackedUntilFirstUsed) {
    testutil::SampleSource rnd(23);
    FBitmap16Bit p(200, 100, 0);
    p.fill(PixVec(uint16_t{0x4000}), 0);
    const PixBlk16 noise = rnd.tile();
    p.writeTile(noise, {64, 0}, false);
    const auto bytes = save(p, 2);
    FBitmap16Bit q(200, 100, 0);
    load(q, bytes);
    EXPECT_TRUE(q.superTiles[0].isPacked(1)) << "the noise tile";
    EXPECT_FALSE(q.superTiles[0].isPacked(0)) << "a uniform tile";
    // The packed size equals the noise entry alone, so the uniform tiles hold no packed bytes.
    EXPECT_EQ(q.superTiles[0].packedBytes(), int64_t(tileEntries(bytes)[1].size()));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 64; x < 128; ++x)
            ASSERT_EQ(q.getPixel({x, y}), p.getPixel({x, y})) << x << "," << y;
    EXPECT_FALSE(q.superTiles[0].isPacked(1)) << "decoded once read";
    EXPECT_EQ(q.getPixel({5, 5}), 0x4000);
}

}  // namespace
}  // namespace JQ
