// The CP932 conversions at the boundary, against Python's cp932 codec.
#include <gtest/gtest.h>

#include "base/text/cp932_convert.h"

namespace {

TEST(Cp932Convert, NamesTheCharactersWithoutACodeOnceInOrder) {
    const struct {
        const char* utf8;
        const char* refused;
    } cases[] = {
        {"", ""},
        {"ア漢ｱ\r\n~", ""},
        {"café", "é"},
        {"ü café ü\xF0\x9F\x98\x80", "ü\xC3\xA9\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "\xEF\xBF\xBD"},  // a byte that is no UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(cp932Unrepresentable(c.utf8), c.refused) << c.utf8;
}

TEST(Cp932Convert, ShowsBadBytesAsReplacementCharacters) {
    const struct {
        const char* cp932;
        const char* shown;
    } cases[] = {
        {"\x95\x5c\x91\xe8", "表題"},
        {"Ti\x81 tle", "Ti\xEF\xBF\xBD tle"},  // a lead byte without its trail
        {"a\x82", "a\xEF\xBF\xBD"},            // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(utf8FromCp932Shown(c.cp932), c.shown) << c.cp932;
    EXPECT_EQ(utf8FromCp932Text("Ti\x81 tle"), std::nullopt);
}

TEST(Cp932Convert, MarksWhatItCannotHoldWithAQuestionMark) {
    EXPECT_EQ(cp932FromUtf8Marked("café表題"), "caf?\x95\x5c\x91\xe8");
    EXPECT_EQ(cp932FromUtf8Marked("\xF0\x9F\x98\x80x"), "?x");
    EXPECT_EQ(cp932FromUtf8("café"), std::nullopt);
}

}  // namespace
