// Property sets against bytes laid out by hand from the stream form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/summary/property_set.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A tiny writer of the stream form, independent of the model.
struct ByteWriter {
    Bytes out;
    ByteWriter& u16(uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
        return *this;
    }
    ByteWriter& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    ByteWriter& bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
        return *this;
    }
    ByteWriter& zeros(size_t n) {
        out.insert(out.end(), n, 0);
        return *this;
    }
};

const Fmtid kTestFmtid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

Bytes writeSet(CPropertySet& set) {
    PropertyStream stream;
    EXPECT_TRUE(set.writeTo(stream));
    return stream.bytes();
}

TEST(PropertySet, EmptySetIsTheHeaderAlone) {
    CPropertySet set;
    set.setSystemVersion(0x00020A05);
    ByteWriter expected;
    expected.u16(0xFFFE).u16(0).u32(0x00020A05).zeros(16).u32(0);
    EXPECT_EQ(writeSet(set), expected.out);
}

TEST(PropertySet, SectionWithoutPropertiesWritesItsDictionary) {
    CPropertySet set;
    set.setSystemVersion(0x00020006);
    set.sectionFor(kTestFmtid);
    ByteWriter expected;
    expected.u16(0xFFFE).u16(0).u32(0x00020006).zeros(16).u32(1);
    expected.bytes(kTestFmtid.data(), 16).u32(48);
    // size 29, one property: the dictionary at 16 with its one entry (0, 1, NUL).
    expected.u32(29).u32(1).u32(0).u32(16).u32(1).u32(0).u32(1).zeros(1);
    Bytes written = writeSet(set);
    EXPECT_EQ(written, expected.out);
    EXPECT_EQ(set.sections()[0]->size(), 29u);
}

TEST(PropertySet, TextValueIsCountedWithItsNulAndPadded) {
    CProperty text(2, "ab", kVtLpstr);
    PropertyStream stream;
    ASSERT_TRUE(text.writeTo(stream));
    ByteWriter expected;
    expected.u32(30).u32(3).bytes("ab", 3).zeros(1);
    EXPECT_EQ(stream.bytes(), expected.out);
    uint32_t size = 0;
    EXPECT_STREQ(static_cast<const char*>(text.value(&size)), "ab");
    EXPECT_EQ(size, 3u);
}

TEST(PropertySet, ValueFormsByType) {
    // A blob keeps its count in front; clipboard data and wide texts are given without it.
    ByteWriter blob;
    blob.u32(3).bytes("xyz", 3);
    CProperty blobProperty(5, blob.out.data(), kVtBlob);
    uint32_t size = 0;
    EXPECT_EQ(blobProperty.value(&size), blobProperty.block().data());
    EXPECT_EQ(size, 3u);
    CProperty clipboard(6, blob.out.data(), kVtCf);
    EXPECT_EQ(clipboard.value(&size), clipboard.block().data() + 4);
    EXPECT_EQ(size, 3u);
    CProperty wide(7, u"hi", kVtLpwstr);
    EXPECT_EQ(wide.block().size(), 4u + 6u);
    wide.value(&size);
    EXPECT_EQ(size, 6u);
    // Refused types: setting fails, no value is answered; vectors have no plain value.
    CProperty refused(8, "x", 9);
    EXPECT_FALSE(refused.setValue("x"));
    EXPECT_EQ(refused.value(&size), nullptr);
    ByteWriter vector;
    vector.u32(2).u32(2).bytes("a", 2).u32(1).zeros(1);
    CProperty texts(9, vector.out.data(), kVtVector | kVtLpstr);
    EXPECT_EQ(texts.block(), vector.out);
    EXPECT_EQ(texts.value(&size), nullptr);
}

TEST(PropertySet, SettingAnExistingIdKeepsItsPlace) {
    CPropertySection section(kTestFmtid);
    int32_t one = 1, two = 2;
    section.setProperty(3, &one, kVtI4);
    section.setProperty(4, "t", kVtLpstr);
    section.setProperty(3, &two, kVtI4);
    ASSERT_EQ(section.properties().size(), 2u);
    EXPECT_EQ(section.properties()[0]->id(), 3u);
    EXPECT_EQ(section.count(), 2u);
    int32_t stored = 0;
    std::memcpy(&stored, section.propertyValue(3, nullptr), 4);
    EXPECT_EQ(stored, 2);
}

TEST(PropertySet, NamesDifferingInCaseAreOneName) {
    CPropertySection section;
    EXPECT_TRUE(section.addName(5, "Title"));
    EXPECT_FALSE(section.addName(6, "TITLE"));
    EXPECT_EQ(section.names().at("title"), 5u);
}

TEST(PropertySet, ReadsBackWhatItWrote) {
    CPropertySet set;
    CPropertySection* a = set.sectionFor(kTestFmtid);
    int16_t codePage = 932;
    a->setProperty(1, &codePage, kVtI2);
    a->setProperty(2, "title", kVtLpstr);
    uint8_t time[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    a->setProperty(12, time, kVtFiletime);
    a->addName(100, "mine");
    a->setSectionName("sec");
    CPropertySection* b = set.sectionFor(Fmtid{});
    b->setProperty(7, u"wide", kVtLpwstr);
    Bytes written = writeSet(set);

    PropertyStream in(written);
    CPropertySet read;
    ASSERT_TRUE(read.readFrom(in));
    ASSERT_EQ(read.sections().size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        const CPropertySection& want = *set.sections()[s];
        const CPropertySection& got = *read.sections()[s];
        EXPECT_EQ(got.fmtid(), want.fmtid());
        ASSERT_EQ(got.properties().size() + 1, want.properties().size());  // less the dictionary
        for (size_t i = 0; i < got.properties().size(); ++i) {
            EXPECT_EQ(got.properties()[i]->id(), want.properties()[i]->id());
            EXPECT_EQ(got.properties()[i]->type(), want.properties()[i]->type());
            EXPECT_EQ(got.properties()[i]->block(), want.properties()[i]->block());
        }
        EXPECT_EQ(got.names(), want.names());
        EXPECT_EQ(got.sectionName(), want.sectionName());
    }
}

// Counts and lengths that pass what the stream holds never allocate: a set whose entry table runs
// past the stream fails; a section, property or dictionary that cannot be read is kept with what
// it read and the set still reads.
TEST(PropertySet, MalformedCountsAreBoundedByTheStream) {
    auto header = [](uint32_t sections) {
        ByteWriter w;
        w.u16(0xFFFE).u16(0).u32(0).zeros(16).u32(sections);
        return w;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        bool read;
        size_t properties;  // kept in the one section
    };
    std::vector<Case> cases;
    cases.push_back({"section count", header(0x10000000).out, false, 0});
    {
        ByteWriter w = header(1);
        w.bytes(kTestFmtid.data(), 16).u32(48).u32(100).u32(0x20000000);
        cases.push_back({"property count", w.out, true, 0});
    }
    {
        ByteWriter w = header(1);
        w.bytes(kTestFmtid.data(), 16).u32(48).u32(28).u32(1).u32(2).u32(16);
        w.u32(30).u32(0xFFFFFFF0).bytes("ab", 2);
        cases.push_back({"text count", w.out, true, 1});
    }
    {
        ByteWriter w = header(1);
        w.bytes(kTestFmtid.data(), 16).u32(48).u32(28).u32(1).u32(2).u32(16);
        w.u32(kVtVector | kVtI4).u32(0x40000000).u32(1);
        cases.push_back({"vector count", w.out, true, 1});
    }
    {
        ByteWriter w = header(1);
        w.bytes(kTestFmtid.data(), 16).u32(48).u32(28).u32(1).u32(0).u32(16);
        w.u32(1).u32(0).u32(0x7FFFFFFF).bytes("n", 1);
        cases.push_back({"dictionary length", w.out, true, 0});
    }
    {
        ByteWriter w = header(1);
        w.bytes(kTestFmtid.data(), 16).u32(0x7FFFFFF0);
        cases.push_back({"section offset", w.out, true, 0});
    }
    {
        ByteWriter w = header(1);
        w.bytes(kTestFmtid.data(), 16).u32(48).u32(28).u32(1).u32(2).u32(16).u32(12).u32(0);
        cases.push_back({"variant type", w.out, true, 1});
    }
    for (const Case& c : cases) {
        PropertyStream in(c.bytes);
        CPropertySet set;
        ASSERT_EQ(set.readFrom(in), c.read) << c.what;
        if (!c.read) continue;
        ASSERT_EQ(set.sections().size(), 1u) << c.what;
        const CPropertySection& section = *set.sections()[0];
        ASSERT_EQ(section.properties().size(), c.properties) << c.what;
        for (const auto& property : section.properties()) {
            EXPECT_EQ(property->type(), kVtEmpty) << c.what << ": kept without a value";
            EXPECT_TRUE(property->block().empty()) << c.what;
        }
    }
}

// A property that cannot be read is kept without a value and the properties after it are read;
// a section that cannot be read is kept and the sections after it are read.
TEST(PropertySet, ReadingGoesOnPastWhatItCannotRead) {
    ByteWriter w;
    const Fmtid second = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    w.u16(0xFFFE).u16(0).u32(0).zeros(16).u32(2);
    w.bytes(kTestFmtid.data(), 16).u32(0x7FFFFFF0);  // the first section lies past the end
    w.bytes(second.data(), 16).u32(68);
    // The second section at 68: five entries, values from 48 on.
    ByteWriter s;
    s.u32(0).u32(5);
    s.u32(2).u32(48).u32(3).u32(60).u32(4).u32(72).u32(0).u32(76).u32(5).u32(108);
    s.u32(kVtLpstr).u32(3).bytes("ab", 3).zeros(1);        // 48: "ab"
    s.u32(kVtLpstr).u32(0xFFFFFFF0).bytes("xyz", 4);       // 60: a count past the stream
    s.u32(12);                                             // 72: a variant, refused
    s.u32(2).u32(0).u32(4).bytes("sec", 4).u32(7).u32(5);  // 76: the dictionary
    s.bytes("name", 5).zeros(3);
    s.u32(kVtI4).u32(0x12345678);  // 108
    w.bytes(s.out.data(), s.out.size());

    PropertyStream in(w.out);
    CPropertySet set;
    ASSERT_TRUE(set.readFrom(in));
    ASSERT_EQ(set.sections().size(), 2u);
    EXPECT_EQ(set.sections()[0]->fmtid(), kTestFmtid);
    EXPECT_TRUE(set.sections()[0]->properties().empty());
    const CPropertySection& got = *set.sections()[1];
    EXPECT_EQ(got.fmtid(), second);
    ASSERT_EQ(got.properties().size(), 4u);
    const uint32_t ids[] = {2, 3, 4, 5};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(got.properties()[i]->id(), ids[i]);
    uint32_t size = 0;
    const void* text = got.propertyValue(2, &size);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(static_cast<const char*>(text), "ab");
    for (uint32_t id : {3u, 4u}) {
        EXPECT_EQ(got.find(id)->type(), kVtEmpty) << id;
        EXPECT_TRUE(got.find(id)->block().empty()) << id;
    }
    EXPECT_EQ(got.find(5)->block(), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(got.sectionName(), "sec");
    EXPECT_EQ(got.names().at("name"), 7u);

    // What was read writes again as a well-formed set.
    PropertyStream out;
    ASSERT_TRUE(set.writeTo(out));
    PropertyStream again(out.bytes());
    CPropertySet reread;
    ASSERT_TRUE(reread.readFrom(again));
    ASSERT_EQ(reread.sections().size(), 2u);
    EXPECT_EQ(reread.sections()[1]->find(5)->block(), got.find(5)->block());
}

// Many entries pointing at one large value stop reading it at the read budget: the entries past
// it are kept without a value, and measuring them costs the budget too.
TEST(PropertySet, RepeatedEntriesStopAtTheReadBudget) {
    ByteWriter w;
    const uint32_t entries = 4000;
    w.u16(0xFFFE).u16(0).u32(0).zeros(16).u32(1).bytes(kTestFmtid.data(), 16).u32(48);
    const uint32_t valueAt = 8 + 8 * entries;
    w.u32(0).u32(entries);
    for (uint32_t i = 0; i < entries; ++i) w.u32(i + 2).u32(valueAt);
    w.u32(kVtBlob).u32(60000).zeros(60000);
    PropertyStream in(w.out);
    CPropertySet set;
    ASSERT_TRUE(set.readFrom(in));
    const CPropertySection& section = *set.sections()[0];
    size_t withValue = 0;
    for (const auto& property : section.properties()) withValue += !property->block().empty();
    EXPECT_GT(withValue, 0u);
    EXPECT_LT(withValue, 40u) << "about sixteen times the stream's bytes";
}

}  // namespace
