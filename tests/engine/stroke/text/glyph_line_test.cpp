// Character records: measuring a line, caret positions, erasing, and the styles of a text.

#include <gtest/gtest.h>

#include "engine/stroke/text/glyph_line.h"
#include "engine/stroke/text/text_request.h"
#include "table_font.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;
using text_test::TableFont;

// Sets the advances by hand and skips measure(), so the caret, sum and erase tests need no font.
// The other fields of each record keep their defaults.
GlyphLine lineOfAdvances(std::initializer_list<int32_t> advances) {
    GlyphLine line;
    for (int32_t a : advances) line.emplace_back().advance = a;
    return line;
}

TEST(GlyphLine, MeasureTruncatesSpacingAndLimitsNegativeSpacing) {
    TableFont font;
    // The fraction of 'b' shows where truncation happens: 10.9 counts as 10, so a spacing of -1
    // gives 9.
    font.advances = {{'a', 10}, {'b', 10.9f}};
    struct Case {
        uint16_t code;
        float size, spacing;
        int32_t height, advance;
        const char* why;
    };
    const Case cases[] = {
        {'a', 30, -3.7f, 30, 7, "spacing truncates toward zero: -3"},
        {'a', 30, -20, 30, 2, "at most 80 % of the advance: -8"},
        {'a', 12.9f, 2.9f, 12, 12, "size and spacing truncate"},
        {'b', 30, 0, 30, 10, "the advance truncates"},
        {'b', 30, -1, 30, 9, "a small negative spacing is kept"},
    };
    GlyphLine line;
    // All cases go into one line and are measured by a single call, which lets the test also count
    // how many fonts that call makes.
    for (const Case& c : cases) {
        CharStyle& r = line.emplace_back();
        r.code = c.code;
        r.size = c.size;
        r.spacing = c.spacing;
    }
    // Record 2 now differs from the others in size, slant and face, so it needs the second font.
    // The other four agree in all three.
    line[2].italic = 1;
    line[2].face.set("Other");
    line.measure();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(line[i].height, cases[i].height) << cases[i].why;
        EXPECT_EQ(line[i].advance, cases[i].advance) << cases[i].why;
    }
    // One font for each face, size and italic flag of the line, in the order they first
    // appear, step 1: the four records of the default share one.
    ASSERT_EQ(font.fonts.size(), 2u);
    EXPECT_EQ(font.fonts[0].face, kDefaultTextFace);
    EXPECT_EQ(font.fonts[0].height, 30);
    EXPECT_FALSE(font.fonts[0].italic);
    EXPECT_EQ(font.fonts[1].face, "Other");
    EXPECT_EQ(font.fonts[1].height, 12);
    EXPECT_TRUE(font.fonts[1].italic);
    EXPECT_EQ(font.fonts[1].step, 1);
    EXPECT_EQ(line.maxHeight(), 30);
    // The sum is 40 and already holds each record's spacing, since measure() folds the spacing
    // into the advance.
    EXPECT_EQ(line.totalAdvance(), 7 + 2 + 12 + 10 + 9);
}

// Advances of half the current font's height: a record measured under another record's font
// shows it.
class HalfHeightFont : public JQ::JQGlobal::Env {
  public:
    // The earlier environment is saved before this one replaces it, and the destructor puts it
    // back, so these fonts must be destroyed in reverse order of construction. Copying is deleted
    // because a copy would restore the environment a second time.
    HalfHeightFont() : saved_(JQ::JQGlobal::environment()) { JQ::JQGlobal::setEnvironment(this); }
    ~HalfHeightFont() override { JQ::JQGlobal::setEnvironment(saved_); }
    HalfHeightFont(const HalfHeightFont&) = delete;
    HalfHeightFont& operator=(const HalfHeightFont&) = delete;
    // Only the height of the last font made is kept. A glyph asked for after another font was made
    // therefore gets that font's advance, and the mix-up shows in the result.
    void createFont(const char*, int32_t height, bool, int32_t) override {
        current = height;
        ++made;
    }
    void glyphOutline(uint32_t, TmpPolyPolygon&, float* advance) override {
        *advance = static_cast<float>(current) / 2;
    }
    // Until a font is made the height is 0, so a glyph measured too early would get advance 0,
    // which no expected value matches.
    int32_t current = 0;
    int made = 0;

  private:
    JQ::JQGlobal::Env* saved_;
};

TEST(GlyphLine, InterleavedStylesAreEachMeasuredUnderTheirOwnFont) {
    HalfHeightFont font;
    GlyphLine line;
    // The sizes alternate so that grouping matters: a new font at every change of style would make
    // five, one per record six, while one per distinct style makes three.
    const float sizes[] = {20, 40, 20, 40, 40, 20};
    for (float size : sizes) {
        CharStyle& r = line.emplace_back();
        r.code = 'x';
        r.size = size;
    }
    // Record 5 has the size of records 0 and 2, so its advance is 10 like theirs. Only the font
    // count shows that the slant was told apart.
    line[5].italic = 1;  // a third font: the slant differs
    line.measure();
    EXPECT_EQ(font.made, 3);
    const int32_t want[] = {10, 20, 10, 20, 20, 10};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(line[i].advance, want[i]) << i;
    EXPECT_EQ(line[3].height, 40);
}

TEST(GlyphLine, CaretsAndSums) {
    const GlyphLine line = lineOfAdvances({10, 20});
    // A caret goes before a character while x is left of its middle, and after it from the middle
    // on. The middles lie at 5 and at 10 + 20 / 2 = 20, so x = 19 still gives 1 and x = 20 gives
    // 2. Positions outside the line go to its nearest end.
    const std::pair<int32_t, int32_t> atX[] = {{-5, 0}, {4, 0}, {5, 1}, {19, 1}, {20, 2}, {100, 2}};
    for (auto [x, index] : atX) EXPECT_EQ(line.indexAtX(x), index) << x;
    // Halves truncate toward zero: the middle of -3 is 3 + (-1), not 3 + (-2).
    const GlyphLine odd = lineOfAdvances({3, -3});
    // The first middle is 3 / 2 = 1 and the second is 3 - 1 = 2. So x = 0 stops at index 0, x = 1
    // at index 1, and x = 2 passes both.
    EXPECT_EQ(odd.indexAtX(0), 0);
    EXPECT_EQ(odd.indexAtX(1), 1);
    EXPECT_EQ(odd.indexAtX(2), 2);
    EXPECT_EQ(line.advanceTo(0).x, 0);
    EXPECT_EQ(line.advanceTo(1).x, 10);
    // An index beyond the count adds up the whole line: 10 + 20 = 30.
    EXPECT_EQ(line.advanceTo(9).x, 30);
    EXPECT_EQ(line.advanceTo(9).y, 0);
    EXPECT_EQ(GlyphLine{}.indexAtX(3), 0);
    EXPECT_EQ(GlyphLine{}.maxHeight(), 0);
    GlyphLine negative = lineOfAdvances({1});
    // The maximum starts from 0, so a line with only negative heights reports 0, as an empty line
    // does.
    negative[0].height = -5;
    EXPECT_EQ(negative.maxHeight(), 0);
}

TEST(GlyphLine, EraseEitherOrder) {
    for (auto [a, b] : {std::pair{5, 2}, std::pair{2, 5}}) {
        // Each advance equals its record's index, so the survivors can be recognised. Erasing 2 to
        // 5 removes 2, 3 and 4 and leaves 0, 1, 5, 6.
        GlyphLine line = lineOfAdvances({0, 1, 2, 3, 4, 5, 6});
        line.erase(a, b);
        ASSERT_EQ(line.size(), 4u);
        EXPECT_EQ(line[1].advance, 1);
        EXPECT_EQ(line[2].advance, 5);
    }
    GlyphLine line = lineOfAdvances({0, 1});
    // Equal bounds are an empty range, so nothing is erased.
    line.erase(1, 1);
    EXPECT_EQ(line.size(), 2u);
}

TEST(GlyphLine, LayoutTakesTheSelectedAttributes) {
    StyledText source;
    CharStyle& s = source.emplace_back();
    s.code = 0x82A0;
    // Every attribute gets a value other than its default, so one copied without being selected
    // would show.
    s.colour = FColor16{1, 2, 3, 4};
    s.opacity = 5;
    s.italic = 1;
    s.face.set("F");
    s.size = 9;
    s.spacing = 2;
    s.height = 77;
    s.advance = 88;
    s.sameMask = 3;
    GlyphLine line = lineOfAdvances({1, 2});
    // With mask 0 the code still comes across, but every attribute checked below has its default.
    // The two records that were in the line are replaced, not added to.
    line.layout(source, 0);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].code, 0x82A0);
    EXPECT_EQ(line[0].colour, (FColor16{0, 0, 0, 0xFFFF}));
    EXPECT_STREQ(line[0].face.text, kDefaultTextFace);
    EXPECT_FLOAT_EQ(line[0].size, 30);
    // Height is a measured result and is not taken from the source, where it is 77. measure() has
    // to be called after layout().
    EXPECT_EQ(line[0].height, 0);
    EXPECT_EQ(line[0].sameMask, -1);

    // Three attributes are selected this time. Italic and spacing are set in the source but left
    // out of the mask, so they keep their defaults.
    line.layout(source, styleSize | styleFace | styleOpacity);
    EXPECT_FLOAT_EQ(line[0].size, 9);
    EXPECT_STREQ(line[0].face.text, "F");
    EXPECT_EQ(line[0].opacity, 5);
    EXPECT_EQ(line[0].italic, 0);
    EXPECT_FLOAT_EQ(line[0].spacing, 0);
}

StyledText threeCharacters() {
    StyledText text;
    for (uint16_t c : {'a', 'b', 'c'}) {
        CharStyle& r = text.emplace_back();
        r.code = c;
        // Size 10 differs from the default 30, so a style read from a character cannot be mistaken
        // for the default.
        r.size = 10;
    }
    return text;
}

TEST(StyledText, StyleOfCaretsAndSelections) {
    CharStyle out;
    StyledText empty;
    // A stale value is put in first: the empty text must overwrite it with the default size.
    out.size = 1;
    empty.styleOf(0, 0, out);
    EXPECT_FLOAT_EQ(out.size, 30);
    EXPECT_EQ(out.colour, (FColor16{0, 0, 0, 0xFFFF}));
    EXPECT_EQ(out.sameMask, -1);

    StyledText text = threeCharacters();
    text[1].size = 20;
    text[1].face.set("f");
    text[2].face.set("F");
    text[2].size = 20;
    text.styleOf(2, 2, out);
    EXPECT_FLOAT_EQ(out.size, 20) << "a caret shows the character before it";
    // The code is cleared because the result describes a style, not one character.
    EXPECT_EQ(out.code, 0);
    text.styleOf(0, 0, out);
    EXPECT_FLOAT_EQ(out.size, 10) << "at the start, the first character";

    // Records 1 and 2 are compared. A set bit in sameMask means that the attribute is equal
    // throughout the selection, so -1 means all are equal.
    text.styleOf(1, 3, out);
    EXPECT_EQ(out.sameMask, -1) << "faces compare without case";
    // CP932 "ＭＳ ア" and "ＭＳ ツ": the same lead bytes, trail bytes 0x41 and 0x61 (A and a
    // alone), so two faces that only case folding of a trail byte would confuse.
    text[1].face.set("\x82\x6C\x82\x72 \x83\x41");
    text[2].face.set("\x82\x6C\x82\x72 \x83\x61");
    text.styleOf(1, 3, out);
    EXPECT_EQ(out.sameMask & styleFace, 0) << "double-byte characters compare as they are";
    text[1].face.set("f");
    text[2].face.set("F");
    // Reversed bounds select records 0 and 1, whose sizes are 10 and 20.
    text.styleOf(2, 0, out);
    EXPECT_EQ(out.sameMask, ~(styleSize | styleFace)) << "a missing and a present face differ";
    text[0].face.set(nullptr);
    text[1].face.set(nullptr);
    text.styleOf(0, 2, out);
    EXPECT_EQ(out.sameMask, ~styleSize) << "two missing faces are equal";

    StyledText colours = threeCharacters();
    // The differences sit in records 2 and 1. The colour bit is cleared only if the selection
    // reaches the last record.
    colours[2].colour.alpha = 1;
    colours[1].opacity = 3;
    colours.styleOf(0, -1, out);
    EXPECT_EQ(out.sameMask, ~(styleColour | styleOpacity)) << "-1 is the count";
    EXPECT_EQ(out.code, 0);
}

TEST(StyledText, ApplyStyleByMask) {
    StyledText text = threeCharacters();
    CharStyle style;
    style.size = 44;
    style.spacing = 5;
    style.face.set(nullptr);
    style.italic = 1;
    // For applyStyle() the mask is an input: it names the attributes to write. Spacing and italic
    // are set in the style but not named, so the text must keep its own.
    style.sameMask = styleSize | styleFace;
    text.applyStyle(2, 0, style);
    EXPECT_FLOAT_EQ(text[0].size, 44);
    EXPECT_FLOAT_EQ(text[1].size, 44);
    EXPECT_FLOAT_EQ(text[2].size, 10) << "the end is excluded";
    EXPECT_TRUE(text[0].face.empty());
    EXPECT_FLOAT_EQ(text[0].spacing, 0);
    EXPECT_EQ(text[0].italic, 0);
    style.sameMask = styleSpacing;
    // The end -1 stands for the count, so records 1 and 2 change and record 0 does not.
    text.applyStyle(1, -1, style);
    EXPECT_FLOAT_EQ(text[2].spacing, 5);
    EXPECT_FLOAT_EQ(text[0].spacing, 0);
}

}  // namespace
