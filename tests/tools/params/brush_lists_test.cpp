// Brush preset lists: the list record against a tiny writer, insert and remove with the current
// index, and reading outside lists (counts beyond the bytes, current indices that name nothing,
// elements of another kind, truncations).
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/brush/array_brush_para_base.h"

namespace {

using namespace JQ;
using paramstest::RecordBytes;

// The hard kind stores nothing but its diameter, so each element of a list record is two words,
// its kind and its diameter, and the diameters alone tell which records a list holds.
std::unique_ptr<DataBrushParaBase> listHard(int32_t diameter) {
    auto r = DataBrushParaBase::create(brushKindHard);
    r->setDiameter(diameter);
    return r;
}

// A hard list holding the diameters, current index as given.
void listFill(ArrayBrushParaBase& list, std::vector<int32_t> diameters, int32_t current) {
    // A failed assertion here leaves only this helper: the calling test is marked failed but runs
    // on with a shorter list.
    for (int32_t d : diameters) ASSERT_TRUE(list.append(listHard(d)));
    // The current index is set after the appends because appending to a list whose current index
    // is -1 turns it into 0, so a -1 set earlier would not last.
    list.setCurrent(current);
}

// Walks indices 0 to count - 1 only, so the working record at index -1 is not part of the result.
std::vector<int32_t> listDiameters(ArrayBrushParaBase& list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.count(); ++i) out.push_back(list.at(i)->diameter());
    return out;
}

// The saved bytes cover the top row, the current index and every element, so comparing them
// compares whole lists. EXPECT is used because the ASSERT macros need a function that returns
// void.
std::vector<uint8_t> listSaved(ArrayBrushParaBase& list) {
    BuffArc arc(0, 1024);
    EXPECT_TRUE(list.save(arc));
    return {arc.bytes().begin(), arc.bytes().end()};
}

// A stored hard list: top row, current index, count, then elements kind 4 / diameter.
RecordBytes listRecord(int32_t top, int32_t current, int32_t count,
                       std::vector<int32_t> kindsAndDiameters) {
    // The count is written as given and not taken from the elements, so a case can claim three
    // elements and supply two. The element words are free as well, which lets a case mix in other
    // kinds or unknown ones.
    RecordBytes b;
    b.i32(top).i32(current).i32(count);
    for (int32_t v : kindsAndDiameters) b.i32(v);
    return b;
}

TEST(BrushLists, KindsAndWorkingRecord) {
    ArrayBrushParaSoft soft;
    ArrayBrushParaAir air;
    ArrayBrushParaBitmap bitmap;
    ArrayBrushParaHard hard;
    ArrayBrushParaLine line;
    // The order matters: the list at position k must be the one of kind k + 1, from soft as 1 to
    // line as 5.
    const ArrayBrushParaBase* lists[] = {&soft, &air, &bitmap, &hard, &line};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(lists[k]->kind(), k + 1);
    // Index -1 names the list's working record, which exists even while the list is empty. Index 0
    // of an empty list and anything below -1 give null.
    ASSERT_TRUE(bitmap.at(-1));
    EXPECT_EQ(bitmap.at(-1)->kind, brushKindBitmap);
    EXPECT_EQ(soft.current(), -1);
    EXPECT_EQ(soft.topRow(), 0);
    EXPECT_FALSE(soft.at(0));
    EXPECT_FALSE(soft.at(-2));
    // A hard record offered to a soft list and a null one are both refused, and neither may change
    // the count.
    EXPECT_FALSE(soft.append(listHard(3))) << "another kind";
    EXPECT_FALSE(soft.append(nullptr));
    EXPECT_EQ(soft.count(), 0);
}

TEST(BrushLists, InsertMovesTheCurrentIndex) {
    struct Case {
        int32_t current;
        int32_t at;
        std::vector<int32_t> want;
        int32_t wantCurrent;
        const char* why;
    };
    // The index follows its record: inserting at 0 or at 2 while 2 is current pushes diameter 3 to
    // index 3, and current goes with it. In the last case current goes from -1 to 0, which names
    // diameter 1 and not the 99 just appended.
    const Case cases[] = {
        {2, 0, {99, 1, 2, 3}, 3, "before the current one"},
        {2, 2, {1, 2, 99, 3}, 3, "at the current one"},
        {0, 2, {1, 2, 99, 3}, 0, "after the current one"},
        {1, 5, {1, 2, 3, 99}, 1, "beyond the list appends"},
        {-1, -1, {1, 2, 3, 99}, 0, "appending to a list without current one"},
    };
    for (const Case& c : cases) {
        ArrayBrushParaHard list;
        listFill(list, {1, 2, 3}, c.current);
        ASSERT_TRUE(list.insert(listHard(99), c.at)) << c.why;
        EXPECT_EQ(listDiameters(list), c.want) << c.why;
        EXPECT_EQ(list.current(), c.wantCurrent) << c.why;
    }
}

TEST(BrushLists, RemovingTheCurrentRecordKeepsItsValuesInUse) {
    ArrayBrushParaHard list;
    listFill(list, {1, 2, 3}, 1);
    // The removed record's values move to the working record, so a brush in use keeps diameter 2
    // although no list entry is current any more.
    ASSERT_TRUE(list.removeAt(1));
    EXPECT_EQ(listDiameters(list), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(list.current(), -1);
    ASSERT_TRUE(list.at(-1));
    EXPECT_EQ(list.at(-1)->diameter(), 2);

    ArrayBrushParaHard other;
    listFill(other, {1, 2, 3}, 0);
    // A negative index removes the last record, here diameter 3. Current index 0 lies before it
    // and stays.
    ASSERT_TRUE(other.removeAt(-7));
    EXPECT_EQ(listDiameters(other), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(other.current(), 0);
    ASSERT_TRUE(other.removeAt(1));
    ASSERT_TRUE(other.removeAt(0));
    EXPECT_FALSE(other.removeAt(0));

    ArrayBrushParaHard cleared;
    listFill(cleared, {4, 5}, 1);
    cleared.setTopRow(3);
    // Clearing drops the records but not the indices: current is still 1 with a count of 0, so at
    // this point it names no entry.
    EXPECT_TRUE(cleared.clear());
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(cleared.current(), 1);
    EXPECT_EQ(cleared.topRow(), 3);
}

TEST(BrushLists, RecordLayoutAndRoundTrip) {
    ArrayBrushParaHard list;
    listFill(list, {7, 9}, 1);
    list.setTopRow(2);
    const auto want = listRecord(2, 1, 2, {4, 7, 4, 9}).bytes;
    EXPECT_EQ(listSaved(list), want);

    ArrayBrushParaHard back;
    MemArc arc(want.data(), static_cast<int32_t>(want.size()));
    ASSERT_TRUE(back.load(arc));
    // Saving again also proves that the top row and the current index came back, which the
    // diameters alone would not show.
    EXPECT_EQ(listSaved(back), want);

    // Every kind's list round trips, images included.
    ArrayBrushParaBitmap bitmaps;
    ASSERT_TRUE(bitmaps.append(DataBrushParaBase::create(brushKindBitmap)));
    // 40 differs from the default step of 25, so a step lost on the way would show.
    bitmaps.at(0)->setStep(40);
    const auto bytes = listSaved(bitmaps);
    ArrayBrushParaBitmap bitmapsBack;
    MemArc bitmapArc(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(bitmapsBack.load(bitmapArc));
    EXPECT_EQ(listSaved(bitmapsBack), bytes);
}

TEST(BrushLists, ReadingOutsideLists) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        std::vector<int32_t> diameters;
        int32_t current;
        int32_t topRow;
        const char* why;
    };
    // The expected list is also given for loads that fail: records read before the fault stay,
    // while a refused count leaves even the top row untouched (0, not the stored 5). The skipped
    // soft element spans six words, 1 to 50, and all must be consumed before 4, 9 can be read. In
    // the last case the stored index 1 names nothing because only one record arrived, so current
    // ends at -1.
    const Case cases[] = {
        {listRecord(1, -1, 2, {4, 7, 4, 9}).bytes,
         true,
         {7, 9},
         0,
         1,
         "stored without current one: the first append makes it 0"},
        {listRecord(0, 2, 2, {4, 7, 4, 9}).bytes,
         true,
         {7, 9},
         0,
         0,
         "current index 2 of 2 names nothing: -1, then the first append makes it 0"},
        {listRecord(0, -3, 1, {4, 7}).bytes, true, {7}, 0, 0, "current index below -1"},
        {listRecord(0, 1, 3, {4, 7, 1, 16, 100, 0, 25, 50, 4, 9}).bytes,
         true,
         {7, 9},
         1,
         0,
         "an element of another kind is skipped"},
        {listRecord(5, 0, 3, {4, 7, 4, 9}).bytes,
         false,
         {},
         -1,
         0,
         "a count beyond the bytes left: refused before anything is taken"},
        {listRecord(0, 0, 0x40000000, {4, 7}).bytes, false, {}, -1, 0, "a huge count"},
        {listRecord(0, 0, -1, {}).bytes, false, {}, -1, 0, "a negative count"},
        {listRecord(0, 0, 2, {4, 7, 9, 9}).bytes, false, {7}, 0, 0, "an unknown kind stops it"},
        {listRecord(0, 1, 2, {4, 7, 4, 2000}).bytes,
         false,
         {7},
         -1,
         0,
         "a malformed diameter stops it"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so current -1 and top row 0 after a refusal are the values
        // it was created with.
        ArrayBrushParaHard list;
        MemArc arc(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(list.load(arc), c.ok) << c.why;
        EXPECT_EQ(listDiameters(list), c.diameters) << c.why;
        EXPECT_EQ(list.current(), c.current) << c.why;
        EXPECT_EQ(list.topRow(), c.topRow) << c.why;
    }
}

TEST(BrushLists, LoadAppendKeepsTheListsOwnIndices) {
    ArrayBrushParaHard list;
    listFill(list, {1}, 0);
    list.setTopRow(4);
    // The stored top row 9 and current index 1 differ from the list's own 4 and 0, so taking
    // either from the record would show.
    const auto bytes = listRecord(9, 1, 2, {4, 7, 4, 9}).bytes;
    MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(list.loadAppend(arc));
    EXPECT_EQ(listDiameters(list), (std::vector<int32_t>{1, 7, 9}));
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(list.topRow(), 4);
}

TEST(BrushLists, EveryTruncationFails) {
    ArrayBrushParaSoft list;
    for (int32_t d : {3, 5, 8}) {
        auto r = DataBrushParaBase::create(brushKindSoft);
        r->setDiameter(d);
        ASSERT_TRUE(list.append(std::move(r)));
    }
    const auto bytes = listSaved(list);
    // The full record is 12 + 3 * 24 = 84 bytes. The loop covers prefixes of 0 to 83 bytes, since
    // the whole record would load.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ArrayBrushParaSoft back;
        MemArc arc(bytes.data(), static_cast<int32_t>(n));
        ASSERT_FALSE(back.load(arc)) << "prefix " << n;
        ASSERT_GE(back.current(), -1);
        // The lower bound of 1 allows a current index of 0 in a list that is still empty. With two
        // records read, the index may be -1, 0 or 1.
        ASSERT_LT(back.current(), std::max(back.count(), 1)) << "prefix " << n;
    }
}

}  // namespace
