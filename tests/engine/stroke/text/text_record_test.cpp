// The record of a text along a path (kind 514) and of its values: the bytes written, round
// trips through the path record, and malformed or foreign records.

#include <gtest/gtest.h>

#include <limits>

#include "../path_fixture.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/text/attr_string_body.h"

namespace {

using namespace path_test;

// Value records written by hand: kind, body size, body (with its marker), marker.
RecordWriter valueRecord(int32_t kind, const RecordWriter& body) {
    // The body arrives complete with its own marker. The marker added after it belongs to the
    // value record and lies outside the body size.
    RecordWriter r;
    r.entry(kind, body);
    return r.i32(99999998).i32(0);
}

RecordWriter stringBody(std::vector<uint16_t> codes) {
    RecordWriter b;
    // The count is in codes, not bytes, and each code is stored low byte first: 0x82A0 becomes A0
    // 82.
    b.i32(static_cast<int32_t>(codes.size()));
    for (uint16_t c : codes) b.u8(static_cast<uint8_t>(c)).u8(static_cast<uint8_t>(c >> 8));
    return b.i32(99999998).i32(0);
}

RecordWriter faceBody(const std::string& face) {
    RecordWriter b;
    // The stored length includes the terminating zero, so a face of two bytes is written with
    // length 3.
    b.i32(static_cast<int32_t>(face.size() + 1));
    for (char c : face) b.u8(static_cast<uint8_t>(c));
    return b.u8(0).i32(99999998).i32(0);
}

RecordWriter floatBody(float v) {
    // Font size (kind 4) and character spacing (kind 3) share this layout; the kind alone tells
    // them apart.
    RecordWriter b;
    return b.f32(v).i32(99999998).i32(0);
}

// The attribute part after the object header.
RecordWriter attributePart(const std::vector<RecordWriter>& values, int32_t alignment = 1,
                           int32_t direction = 3, int32_t spare3 = 7) {
    // Nine 32-bit fields come before the value count, which puts the count at byte 36; a test
    // below patches it there. The defaults and the fixed 21 and 22 match what WrittenBytes sets,
    // so a change here must be made there too.
    RecordWriter r;
    r.i32(99999998).i32(0).i32(spare3).i32(alignment).i32(direction).i32(21).i32(22);
    r.i32(99999998).i32(0).i32(static_cast<int32_t>(values.size()));
    for (const RecordWriter& v : values) r.raw(v.bytes);
    return r.i32(99999998).i32(0);
}

std::unique_ptr<AttrStringBody> readPart(const std::vector<uint8_t>& bytes) {
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    // The bytes start after the object header, so the reading constructor is called directly
    // instead of going through readPath().
    return std::make_unique<AttrStringBody>(arc, nullptr);
}

int32_t partError(const std::vector<uint8_t>& bytes) {
    try {
        // The text read is dropped at once; what counts is whether reading throws. 0 means it was
        // accepted. Exceptions other than Err are not caught and fail the test.
        readPart(bytes);
    } catch (const Err& e) {
        return e;
    }
    return 0;
}

TEST(TextRecord, WrittenBytes) {
    AttrStringBody text;
    // The five fields have different values, so two fields swapped in the record would show.
    text.align = 1;
    text.dir = 3;
    text.spare1 = 21;
    text.spare2 = 22;
    text.spare3 = 7;
    text.append(std::make_unique<FatFontName>("\x82\x6c"));
    text.append(std::make_unique<FatFontSize>(24.5f));
    auto colour = std::make_unique<FatColor>(0x1234, 0x5678, 0x9ABC);
    colour->spare = 0xEEFF;
    text.append(std::move(colour));
    text.append(std::make_unique<FatOpeque>(0x8001));
    text.append(std::make_unique<FatItalic>(1));
    text.append(std::make_unique<FatString>(std::vector<uint16_t>{0x82A0, 'z'}));
    text.append(std::make_unique<FatCharSpace>(-1.5f));
    BuffArc arc(64, 64);
    text.write(arc);

    RecordWriter colourBody, opacityBody, italicBody;
    // After a 32-bit 0 come the three colour values and the spare one, each 16 bits with the low
    // byte first: 0x1234 gives 34 12, and the spare 0xEEFF gives FF EE.
    colourBody.i32(0).u8(0x34).u8(0x12).u8(0x78).u8(0x56).u8(0xBC).u8(0x9A).u8(0xFF).u8(0xEE);
    colourBody.i32(99999998).i32(0);
    opacityBody.u8(0x01).u8(0x80).i32(99999998).i32(0);
    italicBody.u8(1).i32(99999998).i32(0);
    // The values stand in the order they were appended, not in the order of their kinds.
    const RecordWriter want = attributePart({
        valueRecord(2, faceBody("\x82\x6c")),
        valueRecord(4, floatBody(24.5f)),
        valueRecord(5, colourBody),
        valueRecord(6, opacityBody),
        valueRecord(7, italicBody),
        valueRecord(1, stringBody({0x82A0, 'z'})),
        valueRecord(3, floatBody(-1.5f)),
    });
    EXPECT_EQ(std::vector<uint8_t>(arc.bytes().begin(), arc.bytes().end()), want.bytes);

    // Read back: the same values in the same order, spare3 as read.
    const auto back = readPart(want.bytes);
    EXPECT_EQ(back->spare3, 7);
    EXPECT_EQ(back->align, 1);
    EXPECT_EQ(back->dir, 3);
    EXPECT_EQ(back->spare1, 21);
    EXPECT_EQ(back->spare2, 22);
    // Writing the text again and comparing every byte also covers what is not checked field by
    // field, such as the spare value of the colour.
    BuffArc again(64, 64);
    back->write(again);
    EXPECT_EQ(std::vector<uint8_t>(again.bytes().begin(), again.bytes().end()), want.bytes);
}

TEST(TextRecord, ForeignAndMalformedValues) {
    RecordWriter nine;
    // This body has no marker of its own, so an unknown kind has to be skipped by its body size
    // alone.
    nine.i32(1).i32(2).i32(3);
    // The size value that follows this one in the case shows that reading goes on at the end of
    // the stated body, eight bytes past the last field known.
    RecordWriter padded = floatBody(8);
    padded.i32(0x55555555).i32(0x55555555);  // bytes the reader does not know: skipped
    RecordWriter emptyFace;
    emptyFace.i32(0).i32(99999998).i32(0);
    struct Case {
        // For a refused record the list of kinds stays empty, as there is no text to look at.
        std::vector<RecordWriter> values;
        int32_t error;
        std::vector<int32_t> kinds;
        const char* why;
    };
    RecordWriter hugeCount, negativeCount, longFace, negativeFace, shortFloat;
    // 1000 codes would need 2000 bytes, but just 10 follow the count: one code and the marker.
    hugeCount.i32(1000).u8('a').u8(0).i32(99999998).i32(0);
    negativeCount.i32(-1).i32(99999998).i32(0);
    // The length claims 50 bytes where 10 are left, the marker included.
    longFace.i32(50).u8('F').u8(0).i32(99999998).i32(0);
    negativeFace.i32(-3).i32(99999998).i32(0);
    // Two bytes are fewer than the four of the float, before any marker could be read.
    shortFloat.u8(0).u8(0);
    RecordWriter badMarker;
    badMarker.f32(1).i32(12345).i32(0);
    const Case cases[] = {
        {{valueRecord(9, nine), valueRecord(4, floatBody(5))}, 0, {4}, "kind 9 is skipped"},
        {{valueRecord(3, padded), valueRecord(4, floatBody(5))}, 0, {3, 4}, "leftover skipped"},
        {{valueRecord(2, emptyFace)}, 0, {2}, "a face of length 0 is no face"},
        {{valueRecord(1, hugeCount)}, errMalformed, {}, "count beyond the body"},
        {{valueRecord(1, negativeCount)}, errMalformed, {}, "negative count"},
        {{valueRecord(2, longFace)}, errMalformed, {}, "face beyond the body"},
        {{valueRecord(2, negativeFace)}, errMalformed, {}, "negative face length"},
        {{valueRecord(4, shortFloat)}, errMalformed, {}, "body shorter than its format"},
        {{valueRecord(3, badMarker)}, errMalformed, {}, "bad body marker"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = attributePart(c.values).bytes;
        EXPECT_EQ(partError(bytes), c.error) << c.why;
        // Reading the same bytes again would throw here, so refused cases end at the error code.
        if (c.error) continue;
        const auto text = readPart(bytes);
        ASSERT_EQ(text->values.size(), c.kinds.size()) << c.why;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(text->values[i]->kind(), c.kinds[i]) << c.why;
    }
    // The loop compares kinds alone, so the content of the empty face is checked here.
    const auto face = readPart(attributePart({valueRecord(2, emptyFace)}).bytes);
    EXPECT_TRUE(static_cast<FatFontName&>(*face->values[0]).face.empty());

    // Whole-record faults: a negative body size, a value count beyond the bytes, a bad first
    // marker, an end marker of 99999999 (no block follows).
    RecordWriter negativeSize = attributePart({});
    // Cuts off the value count (4 bytes) and the end marker (8 bytes), so that a count of 1 and a
    // value of kind 4 with body size -8 can take their place.
    negativeSize.bytes.resize(negativeSize.bytes.size() - 12);
    negativeSize.i32(1).i32(4).i32(-8).i32(99999998).i32(0);
    EXPECT_EQ(partError(negativeSize.bytes), errMalformed);
    RecordWriter manyValues = attributePart({});
    // The count is stored low byte first from byte 36. Three bytes of FF with the top byte left at
    // 0 make 16777215, a large positive count, so this differs from the negative counts above.
    manyValues.bytes[36] = 0xFF;
    manyValues.bytes[37] = 0xFF;
    manyValues.bytes[38] = 0xFF;
    EXPECT_EQ(partError(manyValues.bytes), errMalformed);
    RecordWriter badFirst = attributePart({});
    // Clearing the low byte turns 99999998 into 99999744, which is not an accepted marker.
    badFirst.bytes[0] = 0;
    EXPECT_EQ(partError(badFirst.bytes), errMalformed);
    RecordWriter noBlock = attributePart({});
    // The eight bytes of the last marker and its 0 give way to four bytes, and the record ends
    // there without an error.
    noBlock.bytes.resize(noBlock.bytes.size() - 8);
    noBlock.i32(99999999);
    EXPECT_EQ(partError(noBlock.bytes), 0);
}

TEST(TextRecord, SizesAndSpacingsWithinTheTextDialogsLimits) {
    // The limits: sizes 1 (the path text dialog's smallest) to 2000 (the text tool's largest, in
    // pixels), spacings -500 (the path text dialog's narrowest) to 4000 (200 % of 2000).
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t kind;
        float stored;
        int32_t error;
        float read;
    };
    // Finite values outside the limits are read as the nearest limit, while infinities and NaN
    // refuse the record. The limits themselves and values just past them, such as 2000.5 and -501,
    // fix where the change happens. The last column has no meaning for refused values.
    const Case cases[] = {
        {4, 24.5f, 0, 24.5f},         {4, 1.0f, 0, 1.0f},          {4, 2000.0f, 0, 2000.0f},
        {4, 1.59507e38f, 0, 2000.0f}, {4, 8.05306e9f, 0, 2000.0f}, {4, 2000.5f, 0, 2000.0f},
        {4, 0.0f, 0, 1.0f},           {4, -30.0f, 0, 1.0f},        {4, -3e38f, 0, 1.0f},
        {3, -1.5f, 0, -1.5f},         {3, -500.0f, 0, -500.0f},    {3, 4000.0f, 0, 4000.0f},
        {3, -501.0f, 0, -500.0f},     {3, 1e30f, 0, 4000.0f},      {3, -1e30f, 0, -500.0f},
        {4, inf, errMalformed, 0},    {4, -inf, errMalformed, 0},  {4, nan, errMalformed, 0},
        {3, inf, errMalformed, 0},    {3, -inf, errMalformed, 0},  {3, nan, errMalformed, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes =
            attributePart({valueRecord(c.kind, floatBody(c.stored))}).bytes;
        EXPECT_EQ(partError(bytes), c.error) << "kind " << c.kind << " value " << c.stored;
        if (c.error) continue;
        const auto text = readPart(bytes);
        ASSERT_EQ(text->values.size(), 1u);
        // The casts are unchecked, so the class must follow from the kind that was written: 4 is a
        // font size, 3 a spacing.
        const float read = c.kind == 4 ? static_cast<FatFontSize&>(*text->values[0]).value
                                       : static_cast<FatCharSpace&>(*text->values[0]).value;
        // An exact comparison is right here: a value within the limits comes back bit for bit, and
        // the limits are whole numbers that a float holds exactly.
        EXPECT_EQ(read, c.read) << "kind " << c.kind << " value " << c.stored;
    }
    // A scaling transform keeps them within the limits too.
    AttrStringBody text;
    // Scaled by 1e30, the 400 and the -300 land far outside the limits, so the size stops at 2000
    // and the spacing at -500.
    text.append(std::make_unique<FatFontSize>(400));
    text.append(std::make_unique<FatCharSpace>(-300));
    const auto scaled = text.transformed(1e30f, 1e30f);
    EXPECT_EQ(static_cast<FatFontSize&>(*scaled->values[0]).value, 2000.0f);
    EXPECT_EQ(static_cast<FatCharSpace&>(*scaled->values[1]).value, -500.0f);
    // A tiny first factor is enough to bring the size down to its lower limit, even with the
    // second factor at 1.
    const auto shrunk = text.transformed(1e-30f, 1.0f);
    EXPECT_EQ(static_cast<FatFontSize&>(*shrunk->values[0]).value, 1.0f);
}

// Installs the path code's record services for one test and puts the earlier ones back.
class RecordServicesScope {
  public:
    // The initializer copies the current services before the body installs new ones; the other way
    // round, the new ones would be saved and later put back.
    RecordServicesScope() : saved_(pathRecordServices()) { installPathRecordReader(); }
    ~RecordServicesScope() { pathRecordServices() = saved_; }

  private:
    // Held by value: a reference would follow the installed services and leave nothing to restore.
    PathRecordServices saved_;
};

TEST(TextRecord, RoundTripThroughThePathRecord) {
    // Declared first, so the services are in place before the path is cloned and are put back
    // after the paths are gone.
    RecordServicesScope services;
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {50, 0});
    auto* text = new AttrStringBody;
    text->align = 2;
    text->spare3 = 44;
    text->append(std::make_unique<FatFontSize>(18));
    text->append(std::make_unique<FatString>(std::vector<uint16_t>{'h', 'i'}));
    // The text is both attached to the segment and inserted into the path as an object. The copy
    // is checked for both: the object itself and the segment's link to it.
    s->setAttr(text, 0);
    path.insert(text);
    std::unique_ptr<Basis> copy(path.clone());
    ASSERT_TRUE(copy);
    AttrStringBody* back = nullptr;
    copy->forEach([&back](Base* o) {
        // If the copied object had another class, the cast would give null and the assertion below
        // would fail instead of reading a wrong object.
        if (o->kind() == kindAttrString) back = dynamic_cast<AttrStringBody*>(o);
    });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->align, 2);
    EXPECT_EQ(back->spare3, 44);
    ASSERT_EQ(back->values.size(), 2u);
    // In memory the codes end with a 0 that is not part of the record: WrittenBytes shows two
    // codes written with a count of 2.
    EXPECT_EQ(static_cast<FatString&>(*back->values[1]).text, (std::vector<uint16_t>{'h', 'i', 0}));
    UnitBez* segment = nullptr;
    copy->forEach([&segment](Base* o) {
        if (o->kind() == kindUnitBez) segment = static_cast<UnitBez*>(o);
    });
    ASSERT_TRUE(segment);
    // Comparing pointers shows that the copied segment holds the very text found in the copied
    // path, not the original's and not a second one.
    EXPECT_EQ(segment->attrs[0], back);

    // A malformed text entry refuses the whole path.
    RecordWriter bad = attributePart({valueRecord(1, RecordWriter{}.i32(-1))});
    RecordWriter entry;
    // In a path record the object header comes before the attribute part, which readPart() leaves
    // out. The fault is a string value with a code count of -1.
    entry.header().raw(bad.bytes);
    const std::vector<uint8_t> record = pathRecord({{kindAttrString, entry}});
    MemArc arc(static_cast<const void*>(record.data()), static_cast<int32_t>(record.size()));
    // The error comes out of readPath() itself, so the caller gets no path with the text left out.
    EXPECT_THROW(readPath(arc), Err);
}

}  // namespace
