/*
 * Checks two ways of making an attributed text body: building one from styled characters, and
 * laying a chosen style over an existing one. Both tests flatten the result with kinds() and
 * compare the order of its entries, because the casts that follow rely on an entry of the right
 * type standing at each index. The tests share no state; each builds its own input.
 */
#include "ui/dialogs/text/attr_string_edit.h"

#include <gtest/gtest.h>

namespace {

using namespace JQ::FStroke;

std::vector<int32_t> kinds(const AttrStringBody& t) {
    std::vector<int32_t> k;
    for (const auto& v : t.values) k.push_back(v->kind());
    return k;
}

CharStyle ch(uint16_t code) {
    CharStyle c;
    c.code = code;
    return c;
}

StyledText chars(std::initializer_list<CharStyle> list) {
    StyledText t;
    t.assign(list.begin(), list.end());
    return t;
}

TEST(AttrStringEdit, CharactersBecomeTheFullStyleThenChangesAndRuns) {
    const StyledText ab = chars({ch('a'), ch('b')});
    auto t = attr_string_edit::buildFromChars(ab, 2, 3);
    EXPECT_EQ(kinds(*t), (std::vector<int32_t>{fatFontName, fatFontSize, fatCharSpace, fatItalic,
                                               fatColor, fatOpeque, fatString, fatString}));
    EXPECT_EQ(t->align, 2);
    EXPECT_EQ(t->dir, 3);
    EXPECT_EQ(t->spare3, -1);
    // The text of a run ends with a 0 unit, so one character takes two units.
    EXPECT_EQ(static_cast<const FatString&>(*t->values[6]).text, (std::vector<uint16_t>{'a', 0}));
    EXPECT_EQ(static_cast<const FatFontSize&>(*t->values[1]).value, 30.0f);

    // A repeated character stays in its run; a size change writes the size alone.
    StyledText text = chars({ch('x'), ch('x'), ch('y')});
    text[2].size = 12;
    t = attr_string_edit::buildFromChars(text, 0, 0);
    const auto k = kinds(*t);
    // Indexes 7 and 8 are read below, so a shorter list must stop the test here. Six style
    // entries, the run "xx", the size change and the run "y" make 9.
    ASSERT_EQ(k.size(), 9u);
    EXPECT_EQ(static_cast<const FatString&>(*t->values[6]).text,
              (std::vector<uint16_t>{'x', 'x', 0}));
    EXPECT_EQ(k[7], fatFontSize);
    EXPECT_EQ(static_cast<const FatFontSize&>(*t->values[7]).value, 12.0f);
    EXPECT_EQ(k[8], fatString);

    // With no characters even the opening style entries are left out.
    EXPECT_TRUE(attr_string_edit::buildFromChars({}, 0, 0)->values.empty());
}

TEST(AttrStringEdit, RestylingReplacesTheMaskedEntriesAtTheFront) {
    AttrStringBody text;
    text.align = 1;
    text.append(std::make_unique<FatFontName>("IPAGothic"));
    text.append(std::make_unique<FatFontSize>(18.0f));
    text.append(std::make_unique<FatColor>(1, 2, 3));
    text.append(std::make_unique<FatString>(std::vector<uint16_t>{'q'}));
    CharStyle style;
    style.face = "IPAMincho";
    style.colour = {0xFFFF, 0, 0, 0xFFFF};
    // Two mask bits are set, so the style's own size must not reach the result: the 18 below comes
    // from the text.
    style.sameMask = styleFace | styleColour;
    auto r = attr_string_edit::restyled(text, style, -1, 3);
    EXPECT_EQ(kinds(*r), (std::vector<int32_t>{fatColor, fatFontName, fatFontSize, fatString}));
    EXPECT_EQ(static_cast<const FatColor&>(*r->values[0]).red, 0xFFFF);
    EXPECT_STREQ(static_cast<const FatFontName&>(*r->values[1]).face.c_str(), "IPAMincho");
    EXPECT_EQ(static_cast<const FatFontSize&>(*r->values[2]).value, 18.0f) << "size kept";
    EXPECT_EQ(r->align, 1) << "no alignment chosen";
    EXPECT_EQ(r->dir, 3);
    EXPECT_EQ(text.values.size(), 4u) << "the original stays";

    // With every bit set no old style entry survives, only the string. The new entries stand in
    // the reverse of the order buildFromChars writes.
    style.sameMask = -1;
    r = attr_string_edit::restyled(text, style, 2, -1);
    EXPECT_EQ(kinds(*r), (std::vector<int32_t>{fatOpeque, fatColor, fatItalic, fatCharSpace,
                                               fatFontSize, fatFontName, fatString}));
    EXPECT_EQ(r->align, 2);
}

}  // namespace
