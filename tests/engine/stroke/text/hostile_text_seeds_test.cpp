// Texts along paths whose records hold sizes far beyond any font (the path record fuzz seeds):
// they read, measure and lay out with the largest size the text dialogs can set, so no
// truncation of a size leaves its integer and fonts stay of a size that outlines quickly.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/glyph_line.h"
#include "table_font.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;
using text_test::TableFont;

// What the seeds hold: a size of 1.6e38 (8.1e9 in the glyph line seed), spacing -4.5, italic.
constexpr float kSeedSpacing = -4.5f;
constexpr int32_t kLargestSize = 2000;  // the text tool's largest size in pixels

std::unique_ptr<Basis> seedPath(const char* name) {
    std::ifstream in(std::string(PATH_RECORD_SEEDS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    installPathRecordReader();
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return readPath(arc);
}

const AttrStringBody* firstText(const Basis& path) {
    const AttrStringBody* found = nullptr;
    path.forEach([&found](Base* o) {
        if (!found) found = dynamic_cast<const AttrStringBody*>(o);
    });
    return found;
}

TEST(HostileTextSeeds, ThreeHundredCharactersMeasureAtTheLargestSize) {
    TableFont font;  // every advance 10
    const std::unique_ptr<Basis> path = seedPath("text_300_huge_size.bin");
    const AttrStringBody* text = firstText(*path);
    ASSERT_NE(text, nullptr);
    const TextMeasure m = text->measure();
    EXPECT_EQ(m.count, 300);
    EXPECT_FLOAT_EQ(m.height, float(kLargestSize));
    EXPECT_FLOAT_EQ(m.advanceSum, 300 * 10.0f);
    EXPECT_FLOAT_EQ(m.width, 300 * 10.0f + 299 * kSeedSpacing);
    // One font, at the largest size, for the whole text.
    ASSERT_EQ(font.fonts.size(), 1u);
    EXPECT_EQ(font.fonts[0].height, kLargestSize);
    EXPECT_TRUE(font.fonts[0].italic);
}

TEST(HostileTextSeeds, GlyphLinesMeasureAtTheLargestSize) {
    for (const char* name : {"glyph_line_size_overflow.bin", "text_size_overflow.bin"}) {
        TableFont font;
        font.advances = {{'A', 30}};
        const std::unique_ptr<Basis> path = seedPath(name);
        const AttrStringBody* text = firstText(*path);
        ASSERT_NE(text, nullptr) << name;
        GlyphLine line;
        text->buildGlyphs(line);
        line.measure();
        ASSERT_EQ(line.size(), 3u) << name;
        for (const CharStyle& r : line) {
            EXPECT_EQ(r.height, kLargestSize) << name;
            // Spacing -4.5 truncates to -4; the table's advance of the character follows it.
            const int32_t advance = r.code == 'A' ? 30 : 10;
            EXPECT_EQ(r.advance, advance - 4) << name << " code " << r.code;
        }
        EXPECT_EQ(line.maxHeight(), kLargestSize) << name;
        for (const text_test::MadeFont& f : font.fonts) EXPECT_EQ(f.height, kLargestSize) << name;
    }
}

}  // namespace
