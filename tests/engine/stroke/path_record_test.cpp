// The path record: bytes of the writer, the reader's round trips, and malformed records.

#include <gtest/gtest.h>

#include <limits>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/stroke/path_dump.h"
#include "engine/stroke/path_record.h"
#include "path_fixture.h"

namespace {

using namespace path_test;

// The record as a layer writes it: the path's header, then its contents.
std::vector<uint8_t> recordOf(const Basis& path) {
    BuffArc arc(1 << 16, 1 << 16);
    RecordWriter header;
    header.i32(0);
    if (path.name.text) {
        const auto n = static_cast<int32_t>(std::strlen(path.name.text) + 1);
        header.i32(n);
        header.bytes.insert(header.bytes.end(), path.name.text, path.name.text + n);
    } else {
        header.i32(0);
    }
    header.i32(-1).i32(-1).i32(0).i32(0).i32(99999998).i32(0);
    arc.write(header.bytes.data(), static_cast<int32_t>(header.bytes.size()));
    path.write(arc);
    return {arc.bytes().begin(), arc.bytes().end()};
}

std::unique_ptr<Basis> read(const std::vector<uint8_t>& bytes) {
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return readPath(arc);
}

int32_t readError(const std::vector<uint8_t>& bytes) {
    try {
        read(bytes);
    } catch (const Err& e) {
        return e;
    }
    return 0;
}

TEST(PathRecord, EmptyPathAndName) {
    Basis path;
    RecordWriter want;
    want.header().i32(0).i32(0).i32(99999999).i32(0).i32(0).i32(0).i32(99999999);
    EXPECT_EQ(recordOf(path), want.bytes);
    auto back = read(want.bytes);
    EXPECT_TRUE(back->emptyList());
    EXPECT_EQ(back->active.count, 0);

    path.name.set("A");
    const std::vector<uint8_t> named = recordOf(path);
    const std::vector<uint8_t> nameBytes{2, 0, 0, 0, 'A', 0};
    EXPECT_TRUE(std::equal(nameBytes.begin(), nameBytes.end(), named.begin() + 4));
    EXPECT_STREQ(read(named)->name.text, "A");
}

TEST(PathRecord, OneSegmentWritesFiveEntries) {
    Basis path;
    UnitBez* s = addSegment(path, {0, 0}, {1, 2}, {3, 4}, {5, 6});
    path.activate(s, false, false);
    // Newest first: the segment is serial 0, then the end anchor, the controls, the start.
    RecordWriter want;
    want.header().i32(0).i32(0).i32(99999999).i32(5);
    want.entry(257, segmentRecord({4, 3, 2, 1}));
    want.entry(2, pointRecord(5, 6, {0}));
    want.entry(2, pointRecord(3, 4, {0}));
    want.entry(2, pointRecord(1, 2, {0}));
    want.entry(2, pointRecord(0, 0, {0}));
    want.i32(1).i32(0).i32(0).i32(99999999);
    EXPECT_EQ(recordOf(path), want.bytes);

    auto back = read(want.bytes);
    const auto objects = listOf(*back);
    ASSERT_EQ(objects.size(), 5u);
    auto* segment = static_cast<UnitBez*>(objects[0]);
    ASSERT_EQ(segment->kind(), 257);
    EXPECT_EQ(segment->pts[0]->position(), (TmpPoint{0, 0}));
    EXPECT_EQ(segment->pts[3]->position(), (TmpPoint{5, 6}));
    for (Pt* p : segment->pts) {
        ASSERT_EQ(p->userCount(), 1);
        EXPECT_EQ((*p->users)[0], segment);
    }
    ASSERT_EQ(back->active.count, 1);
    EXPECT_EQ(back->active[0], segment);
}

TEST(PathRecord, RoundTripsReverseTheOrder) {
    Basis path;
    UnitBez* a = addSegment(path, {0, 0}, {1, 5}, {4, 5}, {5, 0});
    UnitBez* b = addLine(path, {5, 0}, {9, 3}, a);
    path.activate(b->pts[3], false, false);
    path.activate(a, false, false);
    const std::string before = describePath(path);

    auto once = read(recordOf(path));
    const auto forward = listOf(path), backward = listOf(*once);
    ASSERT_EQ(forward.size(), backward.size());
    for (size_t i = 0; i < forward.size(); ++i)
        EXPECT_EQ(forward[i]->kind(), backward[backward.size() - 1 - i]->kind());
    // Write, read, write: the same objects with their serials reversed.
    const std::vector<uint8_t> first = recordOf(path), second = recordOf(*once);
    EXPECT_EQ(first.size(), second.size());
    // Reading twice restores the original order.
    auto twice = read(recordOf(*once));
    std::string after = describePath(*twice);
    // Serials are scratch of the writer; compare the rest.
    auto withoutSerials = [](std::string s) {
        std::string out;
        for (size_t i = 0; i < s.size();) {
            const size_t at = s.find(" serial ", i);
            if (at == std::string::npos) {
                out += s.substr(i);
                break;
            }
            out += s.substr(i, at - i);
            i = s.find(' ', at + 8);
        }
        return out;
    };
    EXPECT_EQ(withoutSerials(after), withoutSerials(before));

    installPathRecordReader();
    std::unique_ptr<Basis> copy(path.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(listOf(*copy).size(), forward.size());
    EXPECT_EQ(copy->layerPath, 0);
}

TEST(PathRecord, UnknownKindsAndDanglingSerials) {
    // Kind 99 is skipped by its size; -1 and out-of-range serials in the lists are dropped; a
    // text entry without a registered reader leaves nothing.
    RecordWriter junk;
    junk.i32(7).i32(7).i32(7);
    const auto bytes = pathRecord(
        {{2, pointRecord(1, 1, {-1, -1, 5, 2})}, {99, junk}, {2, pointRecord(2, 2)}, {514, junk}},
        {0, 7, -5});
    const PathRecordServices saved = pathRecordServices();
    pathRecordServices().readText = nullptr;  // the path code installs one with its reader
    auto path = read(bytes);
    pathRecordServices() = saved;
    const auto objects = listOf(*path);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->userCount(), 0);  // serial 2 names a point, which backs nothing
    ASSERT_EQ(path->active.count, 1);
    EXPECT_EQ(path->active[0], objects[0]);
}

TEST(PathRecord, LinksThatNameTheWrongKindBecomeNull) {
    // Segment 3 names a point as its chain neighbour, a point as its text slot and links
    // itself: the neighbour and slot are dropped; marking dirty through linked ends.
    auto bytes = pathRecord({{2, pointRecord(0, 0, {3})},
                             {2, pointRecord(1, 0, {3})},
                             {2, pointRecord(2, 0, {3})},
                             {257, segmentRecord({0, 1, 2, 2}, 0, -1, 3, 1)}});
    auto path = read(bytes);
    auto* s = static_cast<UnitBez*>(listOf(*path)[3]);
    EXPECT_EQ(s->chainPrev, nullptr);
    EXPECT_EQ(s->attrs[0], nullptr);
    EXPECT_EQ(s->linked, s);
    s->markDirty();
    EXPECT_TRUE(s->isDirty());
    // The point used twice lists the segment twice; once per slot.
    EXPECT_EQ(s->pts[2]->userCount(), 1);  // the record listed it once
}

TEST(PathRecord, ExtremeSerialsNameNothing) {
    // A damaged file may hold the largest and smallest serials in any link or list.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    auto bytes = pathRecord({{2, pointRecord(0, 0, {2, kMax})},
                             {2, pointRecord(1, 0, {kMin})},
                             {257, segmentRecord({0, 1, 0, 1}, kMax, kMin, kMax, kMin)}},
                            {kMax, 2, kMin});
    auto path = read(bytes);
    const auto objects = listOf(*path);
    ASSERT_EQ(objects.size(), 3u);
    auto* s = static_cast<UnitBez*>(objects[2]);
    EXPECT_EQ(s->chainPrev, nullptr);
    EXPECT_EQ(s->chainNext, nullptr);
    EXPECT_EQ(s->linked, nullptr);
    EXPECT_EQ(s->attrs[0], nullptr);
    ASSERT_EQ(path->active.count, 1);
    EXPECT_EQ(path->active[0], s);
    // A point slot that names nothing makes the record malformed.
    EXPECT_EQ(
        readError(pathRecord({{2, pointRecord(0, 0)}, {257, segmentRecord({0, kMax, 0, 0})}})),
        errMalformed);
}

TEST(PathRecord, MalformedRecordsAreRefused) {
    const auto good = pathRecord({{2, pointRecord(0, 0)}});
    EXPECT_EQ(readError(good), 0);
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        auto b = good;
        b.resize(b.size() - 3);
        cases.push_back({"short", b});
    }
    {
        RecordWriter r;
        r.header().i32(0).i32(0).i32(99999999).i32(0x10000000);
        cases.push_back({"an object count beyond the bytes left", r.bytes});
    }
    {
        RecordWriter r;
        r.header().i32(0).i32(0).i32(12345).i32(0).i32(0).i32(0).i32(99999999);
        cases.push_back({"a bad marker", r.bytes});
    }
    {
        RecordWriter r;
        r.i32(0).i32(0x7fffffff);
        cases.push_back({"a name longer than the record", r.bytes});
    }
    {
        RecordWriter p = pointRecord(0, 0);
        p.bytes.resize(p.bytes.size() - 6);  // the entry's size ends inside its point
        RecordWriter r;
        r.header().i32(0).i32(0).i32(99999999).i32(1).entry(2, p);
        RecordWriter tail;
        tail.i32(0).i32(0).i32(0).i32(0).i32(99999999);
        r.raw(tail.bytes);
        cases.push_back({"reading past the entry's size", r.bytes});
    }
    cases.push_back({"a point slot naming a segment",
                     pathRecord({{2, pointRecord(0, 0)}, {257, segmentRecord({0, 0, 0, 1})}})});
    cases.push_back({"a point slot naming nothing",
                     pathRecord({{2, pointRecord(0, 0)}, {257, segmentRecord({0, 0, 0, 9})}})});
    // The four slots are the anchors and their handles: an empty one, or one naming nothing,
    // leaves a handle hanging from no anchor (the editor drew a line from it and crashed).
    const std::vector<std::pair<int32_t, RecordWriter>> fourPoints = {{2, pointRecord(0, 0)},
                                                                      {2, pointRecord(1, 1)},
                                                                      {2, pointRecord(2, 2)},
                                                                      {2, pointRecord(3, 3)}};
    for (const auto& [slots, why] : std::vector<std::pair<std::vector<int32_t>, const char*>>{
             {{-1, 1, 2, 3}, "a start handle without its anchor"},
             {{0, 1, 2, -1}, "an end handle without its anchor"},
             {{0, -1, 2, 3}, "an anchor without its handle"},
             {{-1, -1, -1, -1}, "a segment of no points"},
             {{0, 1, 2, 99}, "an end anchor naming nothing"}}) {
        auto entries = fourPoints;
        entries.push_back({257, segmentRecord(slots)});
        cases.push_back({why, pathRecord(entries, {4})});
    }
    cases.push_back({"chain links that are not mutual",
                     pathRecord({{2, pointRecord(0, 0)},
                                 {257, segmentRecord({0, 0, 0, 0}, -1, 2)},
                                 {257, segmentRecord({0, 0, 0, 0}, -1, 1)}})});
    {
        auto b = pathRecord({{2, pointRecord(0, 0)}}, {});
        b.resize(b.size() - 12);  // the active count now claims more than is left
        RecordWriter r;
        r.raw(b).i32(1000).i32(0);
        cases.push_back({"an active count beyond the bytes left", r.bytes});
    }
    for (const Case& c : cases) EXPECT_EQ(readError(c.bytes), errMalformed) << c.why;
}

// The record a fuzzer found: one selected segment whose start anchor slot is -1 while its
// start handle names a point (378 bytes, as the fuzz replay keeps it among its seeds).
TEST(PathRecord, TheFuzzedHandleWithoutAnchorIsRefused) {
    RecordWriter r;
    r.header().i32(0).i32(0).i32(99999999).i32(5);
    RecordWriter segment;
    segment.header().i32(-1).i32(-1).i32(16).i32(3).i32(-1).i32(-1).i32(0);
    segment.i32(-1).i32(3).i32(2).i32(1).u8(1).u8(1).i32(0);
    r.entry(257, segment);
    r.entry(2, pointRecord(10, 0, {4096}));
    r.entry(2, pointRecord(7, -4, {0}));
    r.entry(2, pointRecord(3, -4, {0}));
    r.entry(2, pointRecord(0, 0, {std::numeric_limits<int32_t>::min()}));
    r.i32(1).i32(0).i32(0).i32(99999999);
    EXPECT_EQ(r.bytes.size(), 378u);
    EXPECT_EQ(readError(r.bytes), errMalformed);
}

// A coordinate past the range paths keep (or not finite) costs its path only: the record is read
// to its end, so a list's next record is read from the right place, and no path comes back.
TEST(PathRecord, APathWithCoordinatesBeyondAnyCanvasIsDroppedAndReadToItsEnd) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y;
        bool kept;
        const char* why;
    };
    const Case cases[] = {
        {15000, -15000, true, "the largest canvas"},
        {1e6f, -1e6f, true, "the bound itself"},
        {1e38f, 0, false, "near the float limit"},
        {0, -2e6f, false, "a negative y past the bound"},
        {inf, 0, false, "infinite"},
        {0, std::numeric_limits<float>::quiet_NaN(), false, "not a number"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = pathRecord({{2, pointRecord(0, 0)},
                                                 {2, pointRecord(c.x, c.y)},
                                                 {2, pointRecord(1, 1)},
                                                 {2, pointRecord(2, 2)},
                                                 {257, segmentRecord({0, 1, 2, 3})}});
        const std::vector<uint8_t> next = {0x5A, 0x5A, 0x5A, 0x5A};
        bytes.insert(bytes.end(), next.begin(), next.end());
        MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        std::unique_ptr<Basis> path;
        ASSERT_NO_THROW(path = readPath(arc)) << c.why;
        EXPECT_EQ(path != nullptr, c.kept) << c.why;
        int32_t after = 0;
        arc.readInt(after);
        EXPECT_EQ(after, 0x5A5A5A5A) << c.why << ": the archive is at the next record";
    }
}

// Whatever a point is given, the record written of it reads back: positions are held within the
// range, a coordinate that is not a number leaves the position as it was.
TEST(PathRecord, PointsHoldPositionsTheReaderTakes) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {10, 10});
    s->pts[0]->setPosition({3e7f, -inf}, false);
    EXPECT_EQ(s->pts[0]->position(), (TmpPoint{1e6f, -1e6f}));
    s->pts[3]->setPosition({5, 6}, false);
    s->pts[3]->setPosition({nan, 7}, false);
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{5, 7}));
    s->pts[3]->setPosition({inf, nan}, true);
    EXPECT_EQ(s->pts[3]->position(true), (TmpPoint{1e6f, 7}));
    EXPECT_EQ(Pt(TmpPoint{-1e9f, 2}).position(), (TmpPoint{-1e6f, 2}));
    const std::unique_ptr<Basis> back = read(recordOf(path));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(segmentPointsOf(*back), segmentPointsOf(path));
}

TEST(PathRecord, LeftoverBytesOfAnEntryAreSkipped) {
    RecordWriter p = pointRecord(4, 5);
    p.i32(123).i32(456);
    auto path = read(pathRecord({{2, p}, {2, pointRecord(6, 7)}}));
    const auto objects = listOf(*path);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(static_cast<Pt*>(objects[1])->position(), (TmpPoint{6, 7}));
}

}  // namespace
