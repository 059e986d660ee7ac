// Malformed and hostile records: refused with 100005, nothing leaked, unknown kinds skipped.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/archive/path_slot.h"
#include "engine/storage/archive/record_writer.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

#if defined(LUMICRAFT_ADDRESS_SANITIZER)
// g++ ships no allocator interface header; the sanitizer runtime has the function all the same.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace JQ;
using namespace archivetest;

namespace {

class BoundedReading : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installArchiveServices();
    }
};

// The error code of reading the bytes, 0 when they read.
int32_t readError(const std::vector<uint8_t>& bytes, int32_t level) {
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    arc.formatLevel = level;
    try {
        createFromArc(arc, nullptr);
    } catch (Err e) {
        return e;
    }
    return 0;
}

// An archive that cannot say what remains.
class HiddenLength : public ARCBase {
  public:
    explicit HiddenLength(ARCBase& inner) : inner_(inner) {}
    int32_t read(void* d, int32_t n) override { return inner_.read(d, n); }
    int32_t write(const void* s, int32_t n) override { return inner_.write(s, n); }

  private:
    ARCBase& inner_;
};

// A small tree with a named group, a 16-bit plane with a mask and random samples.
std::unique_ptr<FBitmap> smallTree() {
    auto group = std::make_unique<FBitmapGroup>(70, 70, 0);
    group->name = "g";
    FBitmap* plane = FBitmap::createPlane(70, 70, 0, 16, nullptr);
    for (int32_t i = 0; i < 70; ++i) plane->setPixel({i, (i * 7) % 70}, uint16_t(i * 911), false);
    plane->newMask(0x4000, 8);
    group->appendChild(plane, false);
    return group;
}

TEST_F(BoundedReading, EveryTruncationIsRefused) {
    for (int32_t level : {0, 1, 2}) {
        std::unique_ptr<FBitmap> tree = smallTree();
        const std::vector<uint8_t> bytes = savedRecord(*tree, level);
        ASSERT_EQ(readError(bytes, level), 0);
        for (size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
            ASSERT_EQ(readError(cut, level), errMalformed) << "level " << level << " cut at " << n;
        }
    }
}

// A level-2 group record around the given child entries (each tag and record).
std::vector<uint8_t> groupWithChildren(int32_t count, const RecordBytes& entries) {
    RecordBytes body;
    FreshNode fresh;
    fresh.width = 4;
    fresh.height = 4;
    commonRecord(body, 2, fresh);
    slot(body, 2);
    body.i32(0);
    slot(body, 2);
    body.i32(count);
    body.b.insert(body.b.end(), entries.b.begin(), entries.b.end());
    slot(body, 2);
    slot(body, 2);
    return record(2, 2, body);
}

TEST_F(BoundedReading, KindsWithoutReaderAreSkippedByTheirLength) {
    std::unique_ptr<FBitmap> plane(FBitmap::createPlane(3, 3, 0, 8, nullptr));
    plane->name = "after";
    const std::vector<uint8_t> planeRecord = savedRecord(*plane, 2);
    for (int32_t kind : {10, 11, 99}) {
        RecordBytes entries;
        entries.i32(1).i32(kind + 8192).i32(12).i32(5).i32(6).i32(99999999);
        entries.i32(1);
        entries.b.insert(entries.b.end(), planeRecord.begin(), planeRecord.end());
        std::unique_ptr<FBitmap> group = readRecord(groupWithChildren(2, entries), 2);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->childCount(), 1) << "kind " << kind;
        EXPECT_STREQ(group->child(0)->name.c_str(), "after");
    }
}

class FakeFilter : public FBitmapFilterPixBlk::PixelFilter {
  public:
    void write(ARCBase& arc) const override { arc.writeInt(0x0BADF00D); }
};

TEST_F(BoundedReading, FilterLayerIsSkippedUntilFiltersCanBeRead) {
    FBitmapGroup group(10, 10, 0);
    auto* filtered = new FBitmapFilterPixBlk(10, 10, 0);
    filtered->setFilter(new FakeFilter, true);
    group.appendChild(filtered, false);
    group.appendChild(FBitmap::createPlane(10, 10, 0, 8, nullptr), false);
    std::unique_ptr<FBitmap> back = readRecord(savedRecord(group, 2), 2);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->childCount(), 1);
    EXPECT_EQ(back->child(0)->kind(), kind8Bit);
    // Without lengths the rest of the record cannot be found.
    EXPECT_EQ(readError(savedRecord(group, 0), 0), errMalformed);
}

TEST_F(BoundedReading, MalformedFieldsAreRefused) {
    std::unique_ptr<FBitmap> plane(FBitmap::createPlane(3, 3, 0, 8, nullptr));
    const std::vector<uint8_t> planeRecord = savedRecord(*plane, 2);
    struct Case {
        const char* what;
        int32_t count;
        RecordBytes entries;
    };
    std::vector<Case> cases;
    cases.push_back({"negative child count", -1, {}});
    cases.push_back({"entry tag 3", 1, RecordBytes().i32(3)});
    cases.push_back({"child count beyond the bytes", 1000000, RecordBytes().i32(0)});
    cases.push_back(
        {"length beyond the bytes", 1, RecordBytes().i32(1).i32(8192 + 6).i32(1 << 30)});
    cases.push_back({"negative length", 1, RecordBytes().i32(1).i32(8192 + 6).i32(-4)});
    for (Case& c : cases) {
        EXPECT_EQ(readError(groupWithChildren(c.count, c.entries), 2), errMalformed) << c.what;
    }
}

TEST_F(BoundedReading, PlaneAreasMustFitBeforeTheirTableIsMade) {
    // A plane of 2^30 x 2^30 pixels claims 2^44 areas of at least 8 bytes each.
    RecordBytes body;
    FreshNode fresh;
    fresh.width = 1 << 30;
    fresh.height = 1 << 30;
    commonRecord(body, 2, fresh);
    body.i32(1 << 22).i32(1 << 22);
    EXPECT_EQ(readError(record(kind8Bit, 2, body), 2), errMalformed);
    EXPECT_EQ(readError(record(kind8Bit, 0, body), 0), errMalformed);
    // Without a known remainder the area count has a limit of its own.
    const std::vector<uint8_t> bytes = record(kind8Bit, 0, body);
    MemArc inner(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    HiddenLength hidden(inner);
    EXPECT_THROW(createFromArc(hidden, nullptr), Err);
}

TEST_F(BoundedReading, NestingStopsAt256Records) {
    for (int32_t depth : {200, 300}) {
        auto top = std::make_unique<FBitmapGroup>(1, 1, 0);
        FBitmap* inner = top.get();
        for (int32_t i = 1; i < depth; ++i) {
            auto* g = new FBitmapGroup(1, 1, 0);
            inner->appendChild(g, false);
            inner = g;
        }
        const int32_t want = depth <= kMaxRecordNesting ? 0 : int32_t{errMalformed};
        EXPECT_EQ(readError(savedRecord(*top, 2), 2), want) << "depth " << depth;
    }
}

TEST_F(BoundedReading, RootPathListNeedsAPathReader) {
    FBitmapRoot root(4, 4);
    std::vector<uint8_t> bytes = savedRecord(root, 2);
    RecordBytes marker;
    marker.i32(99999900).i32(0);
    auto at = std::search(bytes.begin(), bytes.end(), marker.b.begin(), marker.b.end());
    ASSERT_NE(at, bytes.end());
    at[4] = 1;  // one path claimed
    EXPECT_EQ(readError(bytes, 2), errMalformed);
}

// Bytes the program holds on the heap now (the sanitizer's count under AddressSanitizer).
size_t heapInUse() {
#if defined(LUMICRAFT_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// An archive that hides its length and notes the most the heap held while it was read.
class HeapWatchingArc : public ARCBase {
  public:
    explicit HeapWatchingArc(ARCBase& inner) : inner_(inner), base_(heapInUse()) {}
    int32_t read(void* d, int32_t n) override {
        peak_ = std::max(peak_, heapInUse());
        return inner_.read(d, n);
    }
    int32_t write(const void* s, int32_t n) override { return inner_.write(s, n); }
    size_t growth() const { return peak_ > base_ ? peak_ - base_ : 0; }

  private:
    ARCBase& inner_;
    size_t base_;
    size_t peak_ = 0;
};

void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

TEST_F(BoundedReading, DeclaredLengthsCostOnlyTheBytesPresent) {
    // A layer record whose length and path slot claim 256 MB while a few bytes follow, read from
    // a stream that cannot say what remains: refused without holding the claim, at every cut.
    FBitmapGroup group(4, 4, 0);
    group.name = "layer";
    group.path = new StoredPathContent({7, 8, 9});
    const std::vector<uint8_t> saved = savedRecord(group, 2);
    RecordBytes slotBytes;
    slotBytes.i32(99999998).i32(7).u8(7).u8(8).u8(9).i32(0);
    const auto at = std::search(saved.begin(), saved.end(), slotBytes.b.begin(), slotBytes.b.end());
    ASSERT_NE(at, saved.end());
    const size_t slot = static_cast<size_t>(at - saved.begin());
    constexpr int32_t kClaim = 1 << 28;
    for (const size_t keep : {slot + 11, slot + 100, saved.size()}) {
        std::vector<uint8_t> bytes = saved;
        putInt(bytes, 4, kClaim);                // the record's length
        putInt(bytes, slot + 4, kClaim - 4096);  // the path content's, within the record's
        bytes.resize(std::min(keep, bytes.size()));
        MemArc inner(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        inner.formatLevel = 2;
        HeapWatchingArc watched(inner);
        watched.formatLevel = 2;
        EXPECT_THROW(createFromArc(watched, nullptr), Err) << keep;
        EXPECT_LT(watched.growth(), size_t{4} << 20) << "kept " << keep << " bytes";
    }
    // A path content of several read steps still comes back whole through such a stream.
    std::vector<uint8_t> large(200000);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7 + i / 251);
    delete group.path;
    group.path = new StoredPathContent(large);
    const std::vector<uint8_t> bytes = savedRecord(group, 1);
    MemArc inner(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    inner.formatLevel = 1;
    HeapWatchingArc hidden(inner);
    hidden.formatLevel = 1;
    std::unique_ptr<FBitmap> back = createFromArc(hidden, nullptr);
    ASSERT_NE(back, nullptr);
    auto* kept = dynamic_cast<StoredPathContent*>(back->path);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->content, large);
    EXPECT_STREQ(back->name.c_str(), "layer");
}

TEST_F(BoundedReading, OptionalBlocksAreSkippedExactly) {
    struct Case {
        RecordBytes bytes;
        int32_t wantError;
        int64_t wantLeft;
    };
    std::vector<Case> cases;
    cases.push_back({RecordBytes().i32(99999999).u8(9), 0, 1});
    cases.push_back({RecordBytes().i32(99999998).i32(3).u8(1).u8(2).u8(3).u8(9), 0, 1});
    cases.push_back({RecordBytes().i32(99999998).i32(0).u8(9), 0, 1});
    cases.push_back({RecordBytes().i32(5), errMalformed, 0});
    cases.push_back({RecordBytes().i32(99999998).i32(-1), errMalformed, 0});
    cases.push_back({RecordBytes().i32(99999998).i32(100).u8(1), errMalformed, 0});
    for (const Case& c : cases) {
        MemArc arc(static_cast<const void*>(c.bytes.b.data()),
                   static_cast<int32_t>(c.bytes.b.size()));
        int32_t error = 0;
        try {
            skipOptionalBlock(arc);
        } catch (Err e) {
            error = e;
        }
        EXPECT_EQ(error, c.wantError);
        if (!error) {
            EXPECT_EQ(arc.remaining(), c.wantLeft);
        }
    }
}

}  // namespace

namespace {

TEST_F(BoundedReading, SizesAndOffsetsHaveALimit) {
    struct Case {
        int32_t width, height, x, y;
        int32_t wantError;
    };
    const Case cases[] = {
        {4, 4, 0, 0, 0},
        {4, 4, -(1 << 28), 1 << 28, 0},
        {4, 4, INT32_MIN, 0, errMalformed},
        {4, 4, 0, (1 << 28) + 1, errMalformed},
        {(1 << 28) + 1, 4, 0, 0, errMalformed},
        {4, -1, 0, 0, errMalformed},
        // The program's largest side is 15000: a group declaring more never reaches its lists.
        {15000, 15000, 0, 0, 0},
        {15001, 4, 0, 0, errMalformed},
        {4, 15001, 0, 0, errMalformed},
        {100000000, 100000000, 0, 0, errMalformed},
    };
    for (const Case& c : cases) {
        FBitmapGroup group(4, 4, 0);
        std::vector<uint8_t> bytes = savedRecord(group, 2);
        // Offsets at bytes 10-17 of the body, size at 22-29 (after kind and length).
        auto put = [&](size_t at, int32_t v) {
            for (int i = 0; i < 4; ++i) bytes[8 + at + i] = uint8_t(uint32_t(v) >> (8 * i));
        };
        put(10, c.x);
        put(14, c.y);
        put(22, c.width);
        put(26, c.height);
        EXPECT_EQ(readError(bytes, 2), c.wantError)
            << c.width << "x" << c.height << " at " << c.x << ", " << c.y;
    }
}

}  // namespace

namespace {

// A level-2 8-bit plane record of the sides with every area of its table stored empty, as a
// damaged record that walks its whole table would need.
std::vector<uint8_t> emptyPlaneRecord(int32_t width, int32_t height) {
    RecordBytes body;
    FreshNode fresh;
    fresh.width = width;
    fresh.height = height;
    commonRecord(body, 2, fresh);
    const int32_t cols = (width + 255) / 256, rows = (height + 255) / 256;
    body.i32(cols).i32(rows);
    for (int32_t i = 0; i < cols * rows; ++i) body.u16(0).u8(0).u8(0).i32(0);
    slot(body, 2);
    emptyLists(body, 2);
    return record(kind8Bit, 2, body);
}

TEST_F(BoundedReading, PlaneWiderThanTheProgramAllowsIsRefusedWithItsTableInPlace) {
    struct Case {
        int32_t width, height;
        int32_t wantError;
    };
    const Case cases[] = {
        {15000, 64, 0},
        {64, 15000, 0},
        {15001, 64, errMalformed},
        {64, 15001, errMalformed},
        {20000, 20000, errMalformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readError(emptyPlaneRecord(c.width, c.height), 2), c.wantError)
            << c.width << "x" << c.height;
    }
}

}  // namespace
