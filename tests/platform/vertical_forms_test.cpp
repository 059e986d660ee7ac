// Vertical forms read from GSUB tables written here: both single-substitution formats over both
// coverage formats, the extension wrapper, 'vrt2' only when there is no 'vert', and tables cut
// short or pointing outside themselves.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/host/vertical_forms.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A GSUB table of one feature with one lookup of one subtable (its bytes at offset 36):
// header, feature list at 10, feature at 18, lookup list at 24, lookup at 28.
Bytes gsubOf(const char* tag, uint32_t lookupType, const Bytes& subtable,
             uint32_t lookupIndex = 0) {
    Bytes b;
    put16(b, 1);  // version 1.0
    put16(b, 0);
    put16(b, 0);   // no script list: not read
    put16(b, 10);  // feature list
    put16(b, 24);  // lookup list
    put16(b, 1);   // one feature record
    putTag(b, tag);
    put16(b, 8);  // the feature, from the list
    put16(b, 0);  // no parameters
    put16(b, 1);
    put16(b, lookupIndex);
    put16(b, 1);  // one lookup
    put16(b, 4);
    put16(b, lookupType);
    put16(b, 0);  // flags
    put16(b, 1);  // one subtable
    put16(b, 8);
    b.insert(b.end(), subtable.begin(), subtable.end());
    return b;
}

Bytes coverageList(std::initializer_list<uint32_t> glyphs) {
    Bytes b;
    put16(b, 1);
    put16(b, static_cast<uint32_t>(glyphs.size()));
    for (uint32_t g : glyphs) put16(b, g);
    return b;
}

Bytes coverageRanges(std::initializer_list<std::array<uint32_t, 3>> ranges) {
    Bytes b;
    put16(b, 2);
    put16(b, static_cast<uint32_t>(ranges.size()));
    for (const auto& r : ranges)
        for (uint32_t v : r) put16(b, v);
    return b;
}

// Format 1: coverage right after the 6-byte head.
Bytes deltaSubtable(int32_t delta, const Bytes& coverage) {
    Bytes b;
    put16(b, 1);
    put16(b, 6);
    put16(b, static_cast<uint32_t>(delta) & 0xFFFF);
    b.insert(b.end(), coverage.begin(), coverage.end());
    return b;
}

// Format 2: coverage after the list of forms.
Bytes listSubtable(std::initializer_list<uint32_t> forms, const Bytes& coverage) {
    Bytes b;
    put16(b, 2);
    put16(b, 6 + 2 * static_cast<uint32_t>(forms.size()));
    put16(b, static_cast<uint32_t>(forms.size()));
    for (uint32_t f : forms) put16(b, f);
    b.insert(b.end(), coverage.begin(), coverage.end());
    return b;
}

std::map<uint32_t, uint32_t> formsOf(const JQ::VerticalForms& forms,
                                     std::initializer_list<uint32_t> glyphs) {
    std::map<uint32_t, uint32_t> out;
    for (uint32_t g : glyphs) out[g] = forms.formOf(g);
    return out;
}

}  // namespace

TEST(VerticalForms, SubstitutionFormsTable) {
    using Map = std::map<uint32_t, uint32_t>;
    Bytes extension;
    put16(extension, 1);  // extension format 1
    put16(extension, 1);  // wrapping a single substitution
    put16(extension, 0);
    put16(extension, 8);  // 32-bit offset
    const Bytes wrapped = deltaSubtable(3, coverageList({5}));
    extension.insert(extension.end(), wrapped.begin(), wrapped.end());

    const struct {
        Bytes table;
        Map want;
        const char* why;
    } cases[] = {
        {gsubOf("vert", 1, deltaSubtable(10, coverageList({5, 9}))),
         {{5, 15}, {9, 19}, {7, 7}},
         "a delta over a list"},
        {gsubOf("vert", 1, deltaSubtable(-1, coverageList({0, 3}))),
         {{0, 0xFFFF}, {3, 2}},
         "a negative delta wraps modulo 65536"},
        {gsubOf("vert", 1, listSubtable({100, 101, 102}, coverageRanges({{20, 22, 0}}))),
         {{20, 100}, {21, 101}, {22, 102}, {23, 23}},
         "forms over a range"},
        {gsubOf("vert", 1, listSubtable({100}, coverageList({4, 6}))),
         {{4, 100}, {6, 6}},
         "a covered glyph past the list of forms keeps itself"},
        {gsubOf("vert", 7, extension), {{5, 8}, {6, 6}}, "through an extension"},
        {gsubOf("vrt2", 1, deltaSubtable(1, coverageList({8}))), {{8, 9}}, "vrt2 alone serves"},
        {gsubOf("liga", 1, deltaSubtable(1, coverageList({8}))), {{8, 8}}, "another feature"},
        {gsubOf("vert", 2, deltaSubtable(1, coverageList({8}))), {{8, 8}}, "not a single one"},
        {gsubOf("vert", 1, deltaSubtable(1, coverageList({8})), 3),
         {{8, 8}},
         "a lookup index past the list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const JQ::VerticalForms forms = JQ::VerticalForms::read(c.table);
        std::map<uint32_t, uint32_t> got;
        for (const auto& [glyph, form] : c.want) got[glyph] = forms.formOf(glyph);
        EXPECT_EQ(got, c.want);
    }
}

TEST(VerticalForms, TablesCutShortOrOutsideThemselvesGiveWhatTheyHold) {
    const Bytes whole = gsubOf("vert", 1, listSubtable({100, 101}, coverageList({20, 21})));
    ASSERT_EQ(formsOf(JQ::VerticalForms::read(whole), {20, 21}),
              (std::map<uint32_t, uint32_t>{{20, 100}, {21, 101}}));
    for (size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const JQ::VerticalForms forms = JQ::VerticalForms::read(cut);
        // Nothing but forms the whole table has.
        for (uint32_t g : {20u, 21u}) {
            const uint32_t f = forms.formOf(g);
            EXPECT_TRUE(f == g || f == 100 + (g - 20)) << n;
        }
        EXPECT_LE(forms.size(), 2u);
    }
    // Offsets pointing past the end: nothing, no read outside.
    Bytes wild = whole;
    wild[8] = 0xFF;  // the lookup list
    EXPECT_EQ(JQ::VerticalForms::read(wild).size(), 0u);
    EXPECT_EQ(JQ::VerticalForms::read({}).size(), 0u);
}

TEST(VerticalForms, CoverageRangesAreBoundedByTheGlyphIds) {
    // Three ranges each naming every glyph: read, but never more than there are glyph ids.
    const Bytes table =
        gsubOf("vert", 1,
               deltaSubtable(1, coverageRanges({{0, 0xFFFF, 0}, {0, 0xFFFF, 0}, {0, 0xFFFF, 0}})));
    const JQ::VerticalForms forms = JQ::VerticalForms::read(table);
    EXPECT_LE(forms.size(), 0x10000u);
    EXPECT_EQ(forms.formOf(7), 8u);
}
