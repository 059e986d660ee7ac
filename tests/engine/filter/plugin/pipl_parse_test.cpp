// Reading filter entries from resource bytes: the property list layout, the older form, and
// malformed data that must give no entry while the other resources are still read.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/filter/plugin/pipl_parse.h"

using namespace JQ::Pinsel;

namespace {

// A tiny writer of the property-list bytes, independent of the reader.
struct PiplWriter {
    // The header is ten bytes: the leading 1, then the property count at offset 6, low byte first.
    // property() appends behind it and rewrites the count in place.
    std::vector<uint8_t> bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t count = 0;

    static void le32(std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // The first character lands in the highest byte. As le32 then writes the low byte first,
    // "8BIM" is stored as M, I, B, 8.
    static uint32_t code(const char* c) {
        return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24 |
               static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8 | static_cast<uint8_t>(c[3]);
    }
    // Sixteen bytes of signature, key, a zero word and the data length come before the data, which
    // gets no padding: after filter("Go") the list is 10 + 20 + 19 = 49 bytes, so the next
    // property starts at an odd offset. The returned reference allows chaining; a chain on a
    // temporary has to be copied or used within the same statement.
    PiplWriter& property(const char* key, std::vector<uint8_t> data) {
        le32(bytes, code("8BIM"));
        le32(bytes, code(key));
        le32(bytes, 0);
        le32(bytes, static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        ++count;
        // Patched on every append, so the count always matches what was written. A test that wants
        // a wrong count must overwrite these bytes after its last property.
        for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<uint8_t>(count >> (8 * i));
        return *this;
    }
    PiplWriter& kind(const char* k) {
        std::vector<uint8_t> d;
        le32(d, code(k));
        return property("kind", d);
    }
    PiplWriter& cstring(const char* key, const std::string& s) {
        std::vector<uint8_t> d(s.begin(), s.end());
        d.push_back(0);
        return property(key, d);
    }
    // A length byte and no closing NUL, unlike cstring(). The cast keeps only the low eight bits,
    // so the text must not exceed 255 characters.
    PiplWriter& pascal(const char* key, const std::string& s) {
        std::vector<uint8_t> d{static_cast<uint8_t>(s.size())};
        d.insert(d.end(), s.begin(), s.end());
        return property(key, d);
    }
    // The kind and the entry point name are enough for an entry. The refusal tests write the two
    // separately to change or omit one.
    PiplWriter& filter(const std::string& entry) { return kind("8BFM").cstring("wx86", entry); }
};

PluginResource resource(uint32_t type, std::vector<uint8_t> data) {
    PluginResource r;
    r.type = type;
    r.data = std::move(data);
    return r;
}

// Accepts any entry point name, so results depend on the resource bytes alone.
const auto kAllExported = [](const std::string&) { return true; };

}  // namespace

TEST(PiplParse, ReadsEveryKnownPropertyAndSkipsOthers) {
    // Seven cases of four bytes, numbered 1 to 28, so that a misplaced field shows: the first byte
    // is case 0's input handling, and the last, 6 * 4 + 4 = 28, is case 6's second flags.
    std::vector<uint8_t> cases(28);
    for (size_t i = 0; i < cases.size(); ++i) cases[i] = static_cast<uint8_t>(i + 1);
    PiplWriter w;
    w.filter("Go")
        .pascal("name", "Blur More")
        .pascal("catg", "Tests")
        .property("vers", {9, 9, 9})  // unknown: skipped by its length
        .property("mode", {0x10, 0x00})
        .property("fici", cases);
    auto e = parsePiPLData(w.bytes);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->entryPointName, "Go");
    EXPECT_EQ(e->name, "Blur More");
    EXPECT_EQ(e->category, "Tests");
    // The mode bytes 0x10, 0x00 count as 0x1000, high byte first, unlike the list's own numbers.
    EXPECT_EQ(e->layoutMask, 0x04);
    EXPECT_EQ(e->caseInfo[0].inputHandling, 1);
    EXPECT_EQ(e->caseInfo[6].flags2, 28);
}

TEST(PiplParse, DefaultsWithoutOptionalProperties) {
    auto e = parsePiPLData(PiplWriter().filter("Go").bytes);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->name);
    EXPECT_EQ(e->category, "");
    EXPECT_EQ(e->layoutMask, 0x0E) << "grey, RGB and four channels";
    for (const auto& c : e->caseInfo) {
        EXPECT_EQ(c.inputHandling, 4);
        EXPECT_EQ(c.outputHandling, 4);
        EXPECT_EQ(c.flags1, 0);
    }
}

TEST(PiplParse, ModeFlagsGiveLayoutBits) {
    struct Case {
        uint16_t modes;
        int32_t mask;
    };
    // The mask bits don't follow the order of the mode bits, so no single shift could replace the
    // mapping. Modes without a layout add nothing, and several modes combine: 0x02, 0x04 and 0x08
    // give 0x0E.
    const Case cases[] = {
        {0x4000, 0x02},
        {0x1000, 0x04},
        {0x0800, 0x08},
        {0x0400, 0x40},
        {0x0200, 0x20},
        {0x0100, 0x10},
        {0x0040, 0x80},
        {0x8000 | 0x2000 | 0x0080 | 0x0001, 0},
        {0x4000 | 0x1000 | 0x0800, 0x0E},
    };
    for (const Case& c : cases) EXPECT_EQ(layoutMaskOfModes(c.modes), c.mask) << c.modes;
}

TEST(PiplParse, RefusedAndMalformedListsGiveNoEntry) {
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    // Each list departs from an acceptable one in a single respect, so a failure points at one
    // check.
    std::vector<Case> cases;
    cases.push_back(
        {"another plug-in kind", PiplWriter().kind("8BFF").cstring("wx86", "Go").bytes});
    cases.push_back({"no entry point", PiplWriter().kind("8BFM").pascal("name", "X").bytes});
    {
        PiplWriter w = PiplWriter().filter("Go");
        w.bytes[0] = 2;
        cases.push_back({"leading word not 1", w.bytes});
    }
    {
        PiplWriter w = PiplWriter().filter("Go");
        // With bytes 7 and 8 still zero the count becomes 0x7F0000FF, positive even as a signed
        // number, while only two properties follow.
        w.bytes[6] = 0xFF;
        w.bytes[9] = 0x7F;
        cases.push_back({"count beyond the bytes", w.bytes});
    }
    {
        PiplWriter w = PiplWriter().filter("Go");
        // The entry name still declares three bytes, but only two remain.
        w.bytes.resize(w.bytes.size() - 1);
        cases.push_back({"last property cut short", w.bytes});
    }
    {
        PiplWriter w = PiplWriter().kind("8BFM").property("wx86", {'G', 'o'});
        cases.push_back({"entry name without NUL", w.bytes});
    }
    // The length byte promises 40 characters and two follow. A bad optional property refuses the
    // whole list, rather than falling back to the defaults used when it is absent.
    cases.push_back({"name longer than its data",
                     PiplWriter().filter("Go").property("name", {40, 'a', 'b'}).bytes});
    cases.push_back({"short mode", PiplWriter().filter("Go").property("mode", {0x10}).bytes});
    cases.push_back({"short case info",
                     PiplWriter().filter("Go").property("fici", std::vector<uint8_t>(27)).bytes});
    cases.push_back({"header only", {1, 0, 0}});
    cases.push_back({"nothing", {}});
    for (const Case& c : cases) EXPECT_FALSE(parsePiPLData(c.bytes)) << c.why;
}

TEST(PiplParse, EntriesInResourceOrderSkippingRefusedOnes) {
    // The refused resources sit between the two good ones, so reading must carry on past each. The
    // second names an exported entry point and fails by its kind alone; the fourth parses but its
    // export is missing.
    std::vector<PluginResource> resources{
        resource(kResourcePiPL, PiplWriter().filter("First").pascal("name", "One").bytes),
        resource(kResourcePiPL, PiplWriter().kind("8BFF").cstring("wx86", "First").bytes),
        resource(kResourcePiPL, {1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
        resource(kResourcePiPL, PiplWriter().filter("Hidden").bytes),
        resource(kResourcePiPL, PiplWriter().filter("Second").pascal("name", "Two").bytes),
    };
    const auto exported = [](const std::string& n) { return n != "Hidden"; };
    const auto entries = readPluginEntries(resources, exported);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "One");
    EXPECT_EQ(entries[1].name, "Two");
}

TEST(PiplParse, OlderFormNeedsTheFilterResourceAndTheExport) {
    const std::vector<uint8_t> info{0, 0, 'C', 'a', 't', 0};
    // Both texts start after two leading bytes and end at the NUL, so the trailing x must not
    // reach the name.
    const std::vector<uint8_t> name{0, 0, 'N', 'a', 'm', 'e', 0, 'x'};
    {
        const std::vector<PluginResource> r{resource(kResourcePiMI, info),
                                            resource(kResource8BFM, name)};
        const auto entries = readPluginEntries(r, kAllExported);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].entryPointName, "ENTRYPOINT1");
        EXPECT_EQ(entries[0].name, "Name");
        EXPECT_EQ(entries[0].category, "Cat");
    }
    EXPECT_TRUE(readPluginEntries({{resource(kResourcePiMI, info)}}, kAllExported).empty())
        << "an info resource without a filter resource offers nothing";
    EXPECT_TRUE(readPluginEntries({{resource(kResource8BFM, name)}},
                                  [](const std::string&) { return false; })
                    .empty())
        << "without the ENTRYPOINT1 export";
    // Texts without their NUL are not read past the data.
    const auto unterminated =
        readPluginEntries({{resource(kResource8BFM, {0, 0, 'A', 'B'})}}, kAllExported);
    // The filter resource alone yields an entry, even with an unusable name: the name is left
    // unset and the entry is kept.
    ASSERT_EQ(unterminated.size(), 1u);
    EXPECT_FALSE(unterminated[0].name);
}
