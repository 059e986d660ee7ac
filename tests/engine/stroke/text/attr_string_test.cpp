// Text along paths: measuring through the fonts, bounds along a chain, character records,
// copies and scaled copies.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/glyph_line.h"
#include "engine/stroke/text/text_request.h"
#include "table_font.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;
using text_test::TableFont;

// Makes one characters value from an ASCII literal, one 16-bit code per byte. The cast to uint8_t
// comes before the widening, so a byte above 0x7F would not sign-extend. The terminator is not
// pushed here; the value closes its codes with a 0 itself, as the clone test's {'x', 'y', 0}
// shows.
std::unique_ptr<Fat> asciiChars(const char* ascii) {
    std::vector<uint16_t> codes;
    for (const char* c = ascii; *c; ++c) codes.push_back(static_cast<uint8_t>(*c));
    return std::make_unique<FatString>(codes);
}

// Builds a text whose stream holds the values in argument order. The order matters because a value
// acts on the characters after it, and the comma fold appends strictly left to right. Each value
// is a unique_ptr, so it is moved in and the text owns it.
template <class... Values>
std::unique_ptr<AttrStringBody> textOf(int32_t alignment, Values... values) {
    auto text = std::make_unique<AttrStringBody>();
    text->align = alignment;
    (text->append(std::move(values)), ...);
    return text;
}

TEST(AttrStringMeasure, WidthsGapsAndHeights) {
    // The text is never handed this font, yet measure() takes its advances from it, so it has to
    // be alive during every measurement below.
    TableFont font;
    font.advances = {{'a', 20}, {'b', 30}, {'w', 40}};
    struct Case {
        std::unique_ptr<AttrStringBody> text;
        float width, height, advanceSum;
        int32_t count;
        const char* why;
    };
    // Traced: "ab" is 20 + 10 + 30 = 60. For "www" a gap of -50 is held at 80 % of 40, so 120 - 2
    // x 32 = 56, while justified text gives 120 - 2 x 50 = 20. In the last case the 5 is set after
    // 'a' and would only follow 'b', which is the last character, so nothing is added to 20 + 30.
    Case cases[] = {
        {textOf(alignLeft, std::make_unique<FatCharSpace>(10), asciiChars("ab")), 60, 100, 50, 2,
         "no gap after the last character; no size value measures 100"},
        {textOf(alignLeft, std::make_unique<FatCharSpace>(-50), asciiChars("www")), 40 * 3 - 32 * 2,
         100, 120, 3, "a negative gap takes at most 80 % of the advance"},
        {textOf(alignJustify, std::make_unique<FatCharSpace>(-50), asciiChars("www")),
         40 * 3 - 50 * 2, 100, 120, 3, "justified text keeps the whole negative spacing"},
        {textOf(alignLeft, std::make_unique<FatCharSpace>(-5), asciiChars("ww")), 75, 100, 80, 2,
         "a small negative spacing is kept"},
        {textOf(alignLeft), 0, 100, 0, 0, "an empty stream"},
        {textOf(alignLeft, std::make_unique<FatFontSize>(12), asciiChars("a"),
                std::make_unique<FatFontSize>(40), std::make_unique<FatFontSize>(20),
                asciiChars("a")),
         40, 40, 40, 2, "the height is the largest size value"},
        {textOf(alignLeft, asciiChars("a"), std::make_unique<FatCharSpace>(5), asciiChars("b")), 50,
         100, 50, 2, "spacing changes apply to what follows"},
    };
    for (const Case& c : cases) {
        const TextMeasure m = c.text->measure();
        EXPECT_FLOAT_EQ(m.width, c.width) << c.why;
        EXPECT_FLOAT_EQ(m.height, c.height) << c.why;
        EXPECT_FLOAT_EQ(m.advanceSum, c.advanceSum) << c.why;
        EXPECT_EQ(m.count, c.count) << c.why;
    }
    // The renderer's view of the same: width, glyphs and the width without spacing.
    float width = 0, bare = 0;
    int32_t glyphs = 0;
    // Measured through the base type, the way a caller without the body's type does it. The bare
    // width is 20 + 30 = 50, the full 60 less its single gap.
    const AttrString& base = *cases[0].text;
    EXPECT_EQ(base.measure(width, glyphs, bare), 2);
    EXPECT_FLOAT_EQ(width, 60);
    EXPECT_FLOAT_EQ(bare, 50);
}

TEST(AttrStringMeasure, FontsAreMadeOnlyWhenAFontValueChanged) {
    TableFont font;
    // Spacing and colour sit between 'a' and 'b' and need no new font, so both share the first
    // one. Name, size and slant all change before 'c' and are collected into one more font, which
    // makes two in all rather than four. The size 12.9 is cut to a height of 12, not rounded.
    auto text = textOf(alignLeft, asciiChars("a"), std::make_unique<FatCharSpace>(3),
                       std::make_unique<FatColor>(1, 2, 3), asciiChars("b"),
                       std::make_unique<FatFontName>("F"), std::make_unique<FatFontSize>(12.9f),
                       std::make_unique<FatItalic>(1), asciiChars("c"));
    text->measure();
    ASSERT_EQ(font.fonts.size(), 2u);
    EXPECT_EQ(font.fonts[0].face, kDefaultTextFace);
    EXPECT_EQ(font.fonts[0].height, 100);
    EXPECT_EQ(font.fonts[0].step, 1);
    EXPECT_EQ(font.fonts[1].face, "F");
    EXPECT_EQ(font.fonts[1].height, 12);
    EXPECT_TRUE(font.fonts[1].italic);

    // The log restarts so that the indexes below count from 0. Each measure() makes two fonts:
    // entries 0 and 1 belong to direction 3, 2 and 3 to direction 5, 4 and 5 to direction 6. The
    // first two directions put "@" before the face name, the default one included; direction 6
    // leaves it bare.
    font.fonts.clear();
    for (int32_t direction : {3, 5}) {
        text->dir = direction;
        text->measure();
    }
    text->dir = 6;
    text->measure();
    ASSERT_EQ(font.fonts.size(), 6u);
    EXPECT_EQ(font.fonts[1].face, "@F");
    EXPECT_EQ(font.fonts[0].face, std::string("@") + kDefaultTextFace);
    EXPECT_EQ(font.fonts[3].face, "@F");
    EXPECT_EQ(font.fonts[5].face, "F");
}

TEST(AttrStringBounds, AlongAStraightChain) {
    TableFont font;
    // Control polygon of one straight segment from (0, 0) to (100, 0).
    TmpPolyPolygon chain;
    TmpPolygon line;
    // Four points make one cubic segment: anchor, handle, handle, anchor. Each handle lies on its
    // anchor, which keeps the curve straight.
    for (TmpPoint p : {TmpPoint{0, 0}, TmpPoint{0, 0}, TmpPoint{100, 0}, TmpPoint{100, 0}})
        line.add(p);
    chain.add(line);
    // Ten characters of 20: width 200, over the 100 of the path by 100. The flattened line
    // stops short of the end anchor, so the excess is measured from its last point.
    TmpPolygon flat;
    flattenBezierChain(line, flat, 1.0f, 16);
    // The interior points must be there for the flattening to mean anything, and the check also
    // guards the index of the last point below.
    ASSERT_GT(flat.count, 2);
    const float last = flat[flat.count - 1].x;
    const float excess = 200 - last;
    struct Case {
        int32_t alignment;
        // The text's extent along the line, before the margin is added on both sides.
        float x0, x1;
    };
    // Were the last point at 98, the excess would be 102: left aligned text runs from 0 to 200,
    // centred from -51 to 149, right aligned from -102 to 98. Justified text is fitted to the path
    // and does not overhang.
    const Case cases[] = {
        {alignLeft, 0, last + excess},
        {alignCentre, -excess / 2, last + excess / 2},
        {alignRight, -excess, last},
        {alignJustify, 0, last},
    };
    for (const Case& c : cases) {
        auto text =
            textOf(c.alignment, std::make_unique<FatFontSize>(10), asciiChars("aaaaaaaaaa"));
        // Set after the text is built and still in time, since advances are looked up when the
        // text is measured, not when characters are added.
        font.advances['a'] = 20;
        const FRectF r = text->pathBounds(chain);
        ASSERT_TRUE(r.valid());
        // The margin of 15 is 1.5 x the size of 10 set above.
        EXPECT_NEAR(r.x0, c.x0 - 15, 1e-3) << c.alignment;
        EXPECT_NEAR(r.x1, c.x1 + 15, 1e-3) << c.alignment;
        EXPECT_FLOAT_EQ(r.y0, -15);
        EXPECT_FLOAT_EQ(r.y1, 15);
    }
    // A text shorter than the path only grows the line's box by 1.5 x the height.
    auto shortText = textOf(alignLeft, asciiChars("a"));
    const FRectF r = shortText->pathBounds(chain);
    EXPECT_FLOAT_EQ(r.x0, -150);
    EXPECT_FLOAT_EQ(r.x1, last + 150);
    // A chain without polygons gives an invalid rectangle, so a caller has to test valid() before
    // using the bounds.
    EXPECT_FALSE(shortText->pathBounds(TmpPolyPolygon{}).valid());
}

// Path code reaches a text only as an attribute: the text's own bounds and scaled copies must
// answer there, not the plain attribute's.
TEST(AttrStringBounds, TheTextAnswersThroughThePlainAttribute) {
    TableFont font;
    font.advances['a'] = 20;
    TmpPolyPolygon chain;
    TmpPolygon line;
    for (TmpPoint p : {TmpPoint{0, 0}, TmpPoint{0, 0}, TmpPoint{100, 0}, TmpPoint{100, 0}})
        line.add(p);
    chain.add(line);
    TmpPolygon flat;
    flattenBezierChain(line, flat, 1.0f, 16);
    ASSERT_GT(flat.count, 2);
    // Ten characters of 20 with gaps of 4 at size 10, left aligned: the line's box grown to the
    // text's end (236 from the start), then 15 on every side. The control points alone would
    // give 0..100 x 0..0.
    auto text = textOf(alignLeft, std::make_unique<FatFontSize>(10),
                       std::make_unique<FatCharSpace>(4), asciiChars("aaaaaaaaaa"));
    // Ten advances and nine gaps, 200 + 36 = 236; with the margin the right edge lies at 251.
    const float width = 10 * 20 + 9 * 4;
    const Attr& base = *text;
    const FRectF r = base.pathBounds(chain);
    ASSERT_TRUE(r.valid());
    EXPECT_FLOAT_EQ(r.x0, -15);
    EXPECT_NEAR(r.x1, width + 15, 1e-3);
    EXPECT_FLOAT_EQ(r.y0, -15);
    EXPECT_FLOAT_EQ(r.y1, 15);
    EXPECT_FALSE(base.pathBounds(TmpPolyPolygon{}).valid());

    const TmpPoint centre{50, 0};
    // Null means that no copy was made and the caller goes on with the text it has.
    EXPECT_EQ(base.transformed(true, false, 1, 1, 0.5f, nullptr, &centre), nullptr)
        << "flips and turns leave the text as it is";
    // The caller owns the returned copy. Scales of 4 and 0.5 multiply both values by 0.5: size 10
    // becomes 5 and spacing 4 becomes 2.
    std::unique_ptr<Attr> scaled(base.transformed(false, true, 4, 0.5f, 0, nullptr, nullptr));
    const auto* copy = dynamic_cast<const AttrStringBody*>(scaled.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, nullptr);
    ASSERT_EQ(copy->values.size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<const FatFontSize&>(*copy->values[0]).value, 5);
    EXPECT_FLOAT_EQ(static_cast<const FatCharSpace&>(*copy->values[1]).value, 2);
    EXPECT_FLOAT_EQ(static_cast<const FatFontSize&>(*text->values[0]).value, 10)
        << "the original keeps its values";
}

TEST(AttrStringGlyphs, RecordsCarryTheAttributesInForce) {
    auto text = textOf(alignLeft, asciiChars("a"), std::make_unique<FatFontName>("G"),
                       std::make_unique<FatFontSize>(12), std::make_unique<FatCharSpace>(-2),
                       std::make_unique<FatColor>(100, 200, 300), std::make_unique<FatOpeque>(7),
                       std::make_unique<FatItalic>(1), asciiChars("b"));
    // This colour stands before 'c' but has mode 1, so 'c' keeps the 100, 200, 300 that 'b' was
    // given.
    auto otherMode = std::make_unique<FatColor>(9, 9, 9);
    otherMode->mode = 1;
    text->append(std::move(otherMode));
    text->append(asciiChars("c"));
    GlyphLine line;
    line.emplace_back();  // emptied first
    text->buildGlyphs(line);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].code, 'a');
    EXPECT_STREQ(line[0].face.text, kDefaultTextFace);
    // The default size of a glyph record is 30, unlike the 100 that measuring assumes when no size
    // value is present.
    EXPECT_FLOAT_EQ(line[0].size, 30);
    EXPECT_EQ(line[0].colour, (FColor16{0, 0, 0, 0xFFFF}));
    EXPECT_EQ(line[0].opacity, 0xFFFF);
    EXPECT_EQ(line[1].code, 'b');
    EXPECT_STREQ(line[1].face.text, "G");
    EXPECT_FLOAT_EQ(line[1].size, 12);
    EXPECT_FLOAT_EQ(line[1].spacing, -2);
    EXPECT_EQ(line[1].colour, (FColor16{100, 200, 300, 0xFFFF}));
    EXPECT_EQ(line[1].opacity, 7);
    EXPECT_EQ(line[1].italic, 1);
    EXPECT_EQ(line[2].colour, line[1].colour) << "a colour of another mode changes nothing";
}

TEST(AttrStringCopies, CloneAndScaledCopies) {
    auto text = textOf(alignRight, std::make_unique<FatFontSize>(20),
                       std::make_unique<FatCharSpace>(4), asciiChars("xy"));
    text->dir = 3;
    text->spare1 = 11;
    text->spare2 = 12;
    text->spare3 = 13;
    text->name.set("named");
    const auto copy = text->cloneText();
    EXPECT_EQ(copy->align, alignRight);
    EXPECT_EQ(copy->dir, 3);
    EXPECT_EQ(copy->spare1, 11);
    EXPECT_EQ(copy->spare2, 12);
    // Not every field survives a clone: the third spare goes back to -1 and the name stays empty,
    // while alignment, direction and the other two spares are carried over.
    EXPECT_EQ(copy->spare3, -1);
    EXPECT_TRUE(copy->name.empty());
    ASSERT_EQ(copy->values.size(), 3u);
    // Values are copied deeply, so changing the copy cannot reach the original.
    EXPECT_NE(copy->values[2].get(), text->values[2].get());
    EXPECT_EQ(static_cast<FatString&>(*copy->values[2]).text, (std::vector<uint16_t>{'x', 'y', 0}));

    struct Case {
        float sx, sy;
        bool copied;
        float size, spacing;
    };
    // Only scales of exactly 1 give no copy. 1.0000001f is the next float above 1, so it still
    // yields one, with sizes equal within float tolerance.
    const Case cases[] = {
        {2.0f, 0.5f, true, 10, 2},
        {1.0f, 1.0f, false, 0, 0},
        {1.0f, 1.0000001f, true, 20, 4},
        {3.0f, 3.0f, true, 60, 12},
    };
    for (const Case& c : cases) {
        const auto scaled = text->transformed(c.sx, c.sy);
        ASSERT_EQ(scaled != nullptr, c.copied) << c.sx << " " << c.sy;
        if (!scaled) continue;
        EXPECT_FLOAT_EQ(static_cast<FatFontSize&>(*scaled->values[0]).value, c.size);
        EXPECT_FLOAT_EQ(static_cast<FatCharSpace&>(*scaled->values[1]).value, c.spacing);
    }
    // The renderer's copy is the same kind of text.
    std::unique_ptr<AttrString> viaBase(static_cast<const AttrString&>(*text).clone());
    EXPECT_NE(dynamic_cast<AttrStringBody*>(viaBase.get()), nullptr);
}

TEST(AttrStringItems, TheRendererSeesTheStreamWithoutOpacity) {
    auto text = textOf(alignLeft, std::make_unique<FatFontName>("F"),
                       std::make_unique<FatFontSize>(9), std::make_unique<FatOpeque>(3),
                       std::make_unique<FatItalic>(1), std::make_unique<FatColor>(1, 2, 3),
                       std::make_unique<FatCharSpace>(2), asciiChars("ab"));
    const auto items = text->items();
    // Seven values become six items: opacity is left out, so everything after it moves up by one
    // and the slant, fourth in the stream, is items[2].
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, TextItem::faceName);
    EXPECT_STREQ(items[0].face, "F");
    EXPECT_EQ(items[1].kind, TextItem::size);
    EXPECT_FLOAT_EQ(items[1].number, 9);
    EXPECT_EQ(items[2].kind, TextItem::fontFlag);
    EXPECT_EQ(items[2].value, 1);
    EXPECT_EQ(items[3].kind, TextItem::colour);
    EXPECT_EQ(items[3].blue, 3);
    EXPECT_EQ(items[4].kind, TextItem::spacing);
    EXPECT_EQ(items[5].kind, TextItem::characters);
    EXPECT_EQ(items[5].codes[0], 'a');
    EXPECT_EQ(items[5].codes[2], 0);
}

TEST(TextRequest, Cp932CodesAndTheHostsAnswer) {
    // "あa" in CP932 is 82 A0 61; a lone lead byte at the end stands alone.
    EXPECT_EQ(codesFromCp932("\x82\xA0"
                             "a\x82"),
              (std::vector<uint16_t>{0x82A0, 'a', 0x82}));

    TextRequest request;
    request.codes = {0x82A0, 'b'};
    request.size = 24;
    request.spacing = 3;
    request.alignment = alignCentre;
    request.direction = directionVertical;
    Array<Attr*> list;
    // An empty list asks for a new text, and one attribute is appended, which the caller then
    // owns.
    ASSERT_TRUE(answerTextAttributes(request, list));
    ASSERT_EQ(list.count, 1);
    std::unique_ptr<AttrStringBody> made(dynamic_cast<AttrStringBody*>(list[0]));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->align, alignCentre);
    EXPECT_EQ(made->dir, directionVertical);
    // The characters come last because the values before them apply only to what follows.
    const int32_t kinds[] = {fatFontName, fatFontSize, fatCharSpace, fatItalic,
                             fatColor,    fatOpeque,   fatString};
    ASSERT_EQ(made->values.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(made->values[i]->kind(), kinds[i]);
    EXPECT_STREQ(static_cast<FatFontName&>(*made->values[0]).face.text, kDefaultTextFace);
    EXPECT_FLOAT_EQ(static_cast<FatFontSize&>(*made->values[1]).value, 24);
    EXPECT_EQ(static_cast<FatString&>(*made->values[6]).text,
              (std::vector<uint16_t>{0x82A0, 'b', 0}));

    // Editing: each position gets a new attribute; the old ones are not the caller's.
    AttrStringBody kept;
    Array<Attr*> edited;
    // The same text fills both positions and lives on the stack, so the call must replace the
    // entries without deleting what they pointed to.
    edited.add(&kept);
    edited.add(&kept);
    answerTextAttributes(request, edited);
    ASSERT_EQ(edited.count, 2);
    for (Attr* a : edited) {
        EXPECT_NE(a, &kept);
        // The new attributes belong to whoever holds the list. Each position needs an object of
        // its own, or this loop would delete one twice.
        delete a;
    }
}

}  // namespace
