// Records against the tiny writer of record_writer.h.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/archive/path_slot.h"
#include "engine/storage/archive/record_writer.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace archivetest;

namespace {

class LayerBytes : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installArchiveServices();
    }
};

// A uniform 16-bit tile record: value, dirty byte 0, depth 16, no samples.
void uniformTile16(RecordBytes& b, uint16_t v) {
    b.u16(v).u8(0).u8(16).i32(0);
}

TEST_F(LayerBytes, FreshRootAtEachLevel) {
    for (int32_t level : {0, 1, 2}) {
        RecordBytes body;
        FreshNode fresh;
        fresh.tag = 1;
        fresh.width = 100;
        fresh.height = 50;
        commonRecord(body, level, fresh);
        slot(body, level);       // the group part
        body.i32(0).i32(16);     // active channel, display code
        uniformTile16(body, 0);  // reserved red, green, blue tiles
        uniformTile16(body, 0);
        uniformTile16(body, 255);
        uniformTile16(body, 0x8000);  // the fourth tile
        if (level >= 1) {
            body.i32(99999900).i32(0).i32(-1);
            slot(body, level);
        } else {
            body.i32(99999999);
        }
        emptyLists(body, level);
        FBitmapRoot root(100, 50);
        SCOPED_TRACE(testing::Message() << "level " << level);
        expectSameBytes(savedRecord(root, level), record(1, level, body));
        std::unique_ptr<FBitmap> back = readRecord(record(1, level, body), level);
        ASSERT_NE(back, nullptr);
        expectSameTree(root, *back, false);
    }
}

// Names are UTF-8 in memory and CP932 in the record (bytes from Python's cp932 codec).
TEST_F(LayerBytes, GroupNamesEmptyAndNamed) {
    const struct {
        const char* held;    // the name in memory
        const char* stored;  // its bytes in the record
        const char* back;    // the name read from those bytes
    } cases[] = {
        {"", "", ""},
        {"ab", "ab", "ab"},
        {"背景ﾚｲﾔ１", "\x94\x77\x8c\x69\xda\xb2\xd4\x82\x50", "背景ﾚｲﾔ１"},
        {"新規ﾚｲﾔ", "\x90\x56\x8b\x4b\xda\xb2\xd4", "新規ﾚｲﾔ"},
        {"café", "caf?", "caf?"},  // a character CP932 cannot hold is marked, not dropped
    };
    for (const auto& c : cases) {
        for (int32_t level : {0, 1, 2}) {
            RecordBytes body;
            FreshNode fresh;
            fresh.width = 8;
            fresh.height = 9;
            fresh.text = c.stored;
            commonRecord(body, level, fresh);
            slot(body, level);
            emptyLists(body, level);
            FBitmapGroup group(8, 9, 0);
            group.name = c.held;
            SCOPED_TRACE(testing::Message() << "name \"" << c.held << "\" level " << level);
            expectSameBytes(savedRecord(group, level), record(2, level, body));
            std::unique_ptr<FBitmap> back = readRecord(record(2, level, body), level);
            ASSERT_NE(back, nullptr);
            EXPECT_STREQ(back->name.c_str(), c.back);
        }
    }
}

// Stored bytes that are no CP932 read as U+FFFD in their place, the rest kept.
TEST_F(LayerBytes, NameBytesThatAreNoCp932ShowWhatTheyHold) {
    const struct {
        const char* stored;
        const char* back;
    } cases[] = {
        {"Ti\x81 tle", "Ti\xEF\xBF\xBD tle"},  // a lead byte without its trail
        {"ab\x82", "ab\xEF\xBF\xBD"},          // cut short
    };
    for (const auto& c : cases) {
        RecordBytes body;
        FreshNode fresh;
        fresh.width = 8;
        fresh.height = 9;
        fresh.text = c.stored;
        commonRecord(body, 2, fresh);
        slot(body, 2);
        emptyLists(body, 2);
        std::unique_ptr<FBitmap> back = readRecord(record(2, 2, body), 2);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->name.c_str(), c.back);
    }
}

TEST_F(LayerBytes, UniformPlaneIsOneEightByteArea) {
    struct Case {
        int32_t bits;
        int32_t level;
        int32_t kindWritten;
        uint16_t fill;
        uint16_t stored;
    };
    const Case cases[] = {
        {16, 2, 7, 0x1234, 0x1234},
        {16, 0, 6, 0x1234, 0x1234},
        {16, 1, 7, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "-bit level " << c.level);
        std::unique_ptr<FBitmap> plane(FBitmap::createPlane(10, 10, 0, c.bits, nullptr));
        plane->fill(PixVec(c.fill), 0);
        RecordBytes body;
        FreshNode fresh;
        fresh.width = 10;
        fresh.height = 10;
        fresh.flags = 0;  // the writer brings a plane's channel list up to date
        fresh.channelEntries = 1;
        commonRecord(body, c.level, fresh);
        body.i32(1).i32(1);                                        // one area
        body.u16(c.stored).u8(c.level >= 1 ? 2 : 0).u8(0).i32(0);  // uniform
        slot(body, c.level);
        emptyLists(body, c.level);
        expectSameBytes(savedRecord(*plane, c.level), record(c.kindWritten, c.level, body));
    }
}

TEST_F(LayerBytes, PathContentIsKeptAndWrittenBackUnchanged) {
    FBitmapGroup group(4, 4, 0);
    group.path = new StoredPathContent({7, 8, 9});
    std::vector<uint8_t> bytes = savedRecord(group, 2);
    // The path slot holds the block marker, the content length + 4, the content and 0.
    RecordBytes slotBytes;
    slotBytes.i32(99999998).i32(7).u8(7).u8(8).u8(9).i32(0);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), slotBytes.b.begin(), slotBytes.b.end()),
              bytes.end());
    std::unique_ptr<FBitmap> back = readRecord(bytes, 2);
    ASSERT_NE(back, nullptr);
    auto* kept = dynamic_cast<StoredPathContent*>(back->path);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->content, (std::vector<uint8_t>{7, 8, 9}));
    expectSameBytes(savedRecord(*back, 2), bytes);
    // Flat archives keep no paths.
    std::unique_ptr<FBitmap> flat = readRecord(savedRecord(group, 0), 0);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->path, nullptr);
}

}  // namespace
