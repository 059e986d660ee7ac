// Hostile tile records: every malformed stream is refused with JQ::Err 100005, without
// reading or writing outside the record or the tile, and a failed read leaves no half-loaded
// block behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/support/tile_codec_test_util.h"

namespace JQ {
namespace {

using namespace tile_codec_test;

// Turns a thrown Err into its code and gives 0 when nothing is thrown, so 0 in a test means the
// input was accepted. Other exception types pass through and fail the test.
int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (Err e) {
        return e;
    }
    return 0;
}

// Reads a record as an 8-bit or 16-bit tile; the tile must end up without a block on error.
template <class Tile>
int32_t readAs(const Bytes& rec) {
    // The tile starts without a block, so one found after an error must have been left by the
    // failed read.
    Tile t(0x1111);
    const int32_t err = errorOf([&] {
        MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
        t.read(arc);
    });
    if (err != 0) {
        EXPECT_FALSE(t.hasBlock());
    }
    return err;
}

int32_t read8(const Bytes& rec) {
    return readAs<PixBlk8>(rec);
}
int32_t read16(const Bytes& rec) {
    return readAs<PixBlk16>(rec);
}

// The five bytes before the tile data: a 16-bit value, the dirty byte, the sample depth and the
// form. Form 2 is followed by a coded block, and form 18 in a 16-bit tile by a whole 8-bit record.
Bytes head(int depth, int form) {
    return Writer().u16(0).u8(0).u8(depth).u8(form).out;
}

struct Hostile {
    std::string name;
    Bytes record;
};

// The 16-bit test wraps these records again, so each must be a full 8-bit record with its own
// header.
std::vector<Hostile> hostile8() {
    std::vector<Hostile> v;
    auto coded = [](const Bytes& block) { return Writer().bytes(head(8, 2)).bytes(block).out; };
    v.push_back({"presence 3", head(8, 3)});
    // splits down to 1 x 1 and one more
    v.push_back({"split of a single sample", coded(Bytes(7, 1))});
    // The filler is longer than the block could need, so the width itself must cause the refusal
    // and not a lack of bytes.
    v.push_back({"delta width 0", coded(Writer().u8(0).u8(1).u8(0).u8(0).repeat(0, 600).out)});
    // Width 8 would take 4095 bytes for the 4095 deltas, and 5000 are there; 7 is the widest field
    // for bytes.
    v.push_back({"delta width 8", coded(Writer().u8(0).u8(1).u8(8).u8(0).repeat(0, 5000).out)});
    // A 64 x 64 tile has a mask of 4096 / 8 = 512 bytes, but the length field allows 10.
    v.push_back(
        {"repeat shorter than its mask", coded(Writer().u8(0).u8(2).u16(10).repeat(0, 10).out)});
    // Each mask byte 0x80 starts one run, so 512 literals are due and the length leaves room for
    // 100.
    v.push_back({"repeat missing literals",
                 coded(Writer().u8(0).u8(2).u16(512 + 100).repeat(0x80, 512).repeat(1, 100).out)});
    // The longest valid length is 512 mask bytes plus 4096 literals, 4608. All 65535 bytes are
    // present, so the end of the record is not what stops the read.
    v.push_back({"repeat longer than any block",
                 coded(Writer().u8(0).u8(2).u16(65535).repeat(0, 65535).out)});
    // Modes 0 to 2 and 127 are the valid ones; 126 and 128 sit right beside the constant mode.
    for (int mode : {3, 126, 128, 255})
        v.push_back({"mode " + std::to_string(mode), coded(Writer().u8(0).u8(mode).u8(0).out)});
    // The first quadrant is a valid constant block, so the error appears only after part of the
    // tile has been decoded.
    v.push_back(
        {"bad mode in a quadrant", coded(Writer().u8(1).u8(0).u8(127).u8(1).u8(0).u8(9).out)});
    return v;
}

TEST(TileCodecSafety, MalformedEightBitRecordsAreRefused) {
    for (const Hostile& h : hostile8()) EXPECT_EQ(read8(h.record), errMalformed) << h.name;
}

TEST(TileCodecSafety, MalformedSixteenBitRecordsAreRefused) {
    std::vector<Hostile> v;
    auto coded = [](const Bytes& block) { return Writer().bytes(head(16, 2)).bytes(block).out; };
    for (int form : {3, 17, 19, 255}) v.push_back({"form " + std::to_string(form), head(16, form)});
    // Six split flags halve 64 down to 1, and the seventh asks to split a single sample.
    v.push_back({"split of a single sample", coded(Bytes(7, 1))});
    v.push_back({"delta width 0", coded(Writer().u8(0).u8(1).u8(0).u16(0).repeat(0, 600).out)});
    // 4095 deltas of 16 bits would take 8190 bytes, which the 9000 cover, so again only the width
    // is wrong.
    v.push_back({"delta width 16", coded(Writer().u8(0).u8(1).u8(16).u16(0).repeat(0, 9000).out)});
    v.push_back(
        {"repeat shorter than its mask", coded(Writer().u8(0).u8(2).u16(10).repeat(0, 10).out)});
    // The mask starts a run at all 4096 samples, yet 3 bytes follow, not even two whole values.
    v.push_back({"repeat missing run values",
                 coded(Writer().u8(0).u8(2).u16(512 + 3).repeat(0xff, 512).repeat(1, 3).out)});
    for (int mode : {3, 126, 128})
        v.push_back({"mode " + std::to_string(mode), coded(Writer().u8(0).u8(mode).u16(0).out)});
    // an 8-bit record inside that is itself malformed
    for (const Hostile& h : hostile8())
        v.push_back({"inner " + h.name, Writer().bytes(head(16, 18)).bytes(h.record).out});
    for (const Hostile& h : v) EXPECT_EQ(read16(h.record), errMalformed) << h.name;
}

TEST(TileCodecSafety, EveryTruncationIsRefused) {
    const Samples16 photo = makeTileOf<uint16_t>(Kind::photo, 3);
    Bytes bytes8;
    // The high bytes of the 16-bit photo serve as the 8-bit tile.
    for (uint16_t s : photo) bytes8.push_back(static_cast<uint8_t>(s >> 8));

    std::vector<uint8_t> area(20000);
    for (int level = 0; level <= 2; ++level) {
        MemArc a8(area.data(), 20000);
        writeTileRecord8(a8, bytes8.data(), 0, 0, 8, level);
        // Copied out at once, because the next archive writes over the same area from its start.
        const Bytes rec8(area.begin(), area.begin() + a8.position);
        MemArc a16(area.data(), 20000);
        writeTileRecord16(a16, photo.data(), 0, 0, 16, level);
        const Bytes rec16(area.begin(), area.begin() + a16.position);
        MemArc a18(area.data(), 20000);
        // Equal samples whose two bytes also match, for a record unlike the photo's.
        const Samples16 wide(4096, 0x3a3a);
        writeTileRecord16(a18, wide.data(), 0, 0, 16, level);
        const Bytes rec18(area.begin(), area.begin() + a18.position);

        // Cuts run from the empty record to one byte short. Each prefix is copied to its own
        // vector, so reading past the cut would leave that buffer.
        for (size_t cut = 0; cut < rec8.size(); ++cut)
            ASSERT_EQ(read8(Bytes(rec8.begin(), rec8.begin() + cut)), errMalformed) << cut;
        for (size_t cut = 0; cut < rec16.size(); ++cut)
            ASSERT_EQ(read16(Bytes(rec16.begin(), rec16.begin() + cut)), errMalformed) << cut;
        for (size_t cut = 0; cut < rec18.size(); ++cut)
            ASSERT_EQ(read16(Bytes(rec18.begin(), rec18.begin() + cut)), errMalformed) << cut;
        // The uncut records must load, which shows that the refusals above come from the missing
        // bytes alone.
        EXPECT_EQ(read8(rec8), 0);
        EXPECT_EQ(read16(rec16), 0);
        EXPECT_EQ(read16(rec18), 0);
    }
}

TEST(TileCodecSafety, QuarterReadersRefuseBadForms) {
    for (int form : {3, 18}) {
        const Bytes rec = head(8, form);
        uint16_t v = 0;
        EXPECT_EQ(errorOf([&] {
                      // Each reader gets a fresh archive, since reading moves the position.
                      MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
                      readTileQuarter8(arc, v);
                  }),
                  errMalformed);
        EXPECT_EQ(errorOf([&] {
                      MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
                      readTileQuarter16(arc, v);
                  }),
                  errMalformed);
    }
    // a 32 x 32 quarter cannot hold a 64 x 64 worth of raw samples: the read is short
    const Bytes shortQuarter = Writer().bytes(head(16, 2)).u8(0).u8(0).repeat(0, 100).out;
    uint16_t v = 0;
    EXPECT_EQ(errorOf([&] {
                  MemArc arc(shortQuarter.data(), static_cast<int32_t>(shortQuarter.size()));
                  readTileQuarter16(arc, v);
              }),
              errMalformed);
}

TEST(TileCodecSafety, CoreDecodersRefuseOversizedBlocks) {
    // A complete constant block of value 1, so only the size can be at fault: 128 x 64 is 8192
    // samples, twice a tile. The output has room for them all.
    const Bytes constant = {0, 127, 1, 0};
    std::vector<uint16_t> out(8192);
    EXPECT_EQ(errorOf([&] {
                  MemArc arc(constant.data(), 4);
                  decodeBlock16(128, 64, out.data(), arc);
              }),
              errMalformed);
    // repeat expansion checks its own sizes
    const Bytes block = {0xff, 1, 2, 3};
    std::vector<uint8_t> out8(8);
    // Mask 0xff calls for 8 literals, but the length of 4 leaves 3.
    EXPECT_EQ(errorOf([&] { decodeRepeatBlock8(8, block.data(), 4, out8.data()); }), errMalformed);
    // 16 samples need 2 mask bytes and the length is 1. The output holds only 8 samples, so the
    // check has to come before the writing.
    EXPECT_EQ(errorOf([&] { decodeRepeatBlock8(16, block.data(), 1, out8.data()); }), errMalformed);
}

}  // namespace
}  // namespace JQ
