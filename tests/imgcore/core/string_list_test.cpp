/*
 * Pins down helpers for lists of strings laid end to end, each ending in a NUL, with one more NUL
 * closing the list. Two constant lists, one a prefix of the other, serve the length, search,
 * compare and copy checks. The last two tests cover plain strings: substring search without case
 * and digit grouping.
 */
#include "imgcore/core/string_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const char kABc[] = "a\0bc\0";  // the list a, bc
const char kABcD[] = "a\0bc\0d\0";
}  // namespace

TEST(StringListTest, LengthCountAndPosition) {
    // The array holds six bytes, a NUL b c NUL NUL; the length counts the items' own NULs but not
    // the closing one.
    EXPECT_EQ(_tcszzlen(kABc), 5u);
    EXPECT_EQ(_tcszzlen(""), 0u);
    EXPECT_EQ(_tcszznum(kABc), 2u);
    EXPECT_EQ(_tcszznum(""), 0u);
    EXPECT_EQ(_tcszzpos(kABc, 0), kABc);
    EXPECT_EQ(_tcszzpos(kABc, 1), kABc + 2);
    EXPECT_EQ(_tcszzpos(kABc, 5), kABc + 5);  // the final NUL
}

TEST(StringListTest, SearchAndCompare) {
    EXPECT_EQ(_tcszzstr(kABc, "BC"), kABc + 2);
    EXPECT_EQ(_tcszzstr(kABc, "b"), nullptr);
    EXPECT_EQ(_tcszzstr(kABc, ""), nullptr);
    EXPECT_EQ(_tcszzcmp(kABc, kABcD), -1);
    EXPECT_EQ(_tcszzcmp(kABcD, kABc), 1);
    EXPECT_EQ(_tcszzcmp(kABc, kABc), 0);
    EXPECT_EQ(_tcszzcmp("b\0", "a\0"), 1);
    EXPECT_EQ(_tcszzicmp("A\0BC\0", kABc), 0);
    EXPECT_LT(_tcszzicmp("a\0", kABc), 0);
    EXPECT_GT(_tcszzicmp("c\0", kABc), 0);
}

TEST(StringListTest, CopyAndConcatenate) {
    char buf[16];
    // Filled with a nonzero byte, so both NULs of an empty list must really be written by the
    // copy.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(_tcszzcpy(buf, ""), buf);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0);
    _tcszzcpy(buf, kABc);
    EXPECT_EQ(std::memcmp(buf, kABc, 6), 0);
    char* at = _tcszzcat(buf, "d\0");
    // The answer is where the new item starts: offset 5, over the old closing NUL.
    EXPECT_EQ(at, buf + 5);
    EXPECT_EQ(std::memcmp(buf, kABcD, 8), 0);
}

TEST(StringListTest, CaseInsensitiveSubstring) {
    const char* text = "Photo.JPEG";
    EXPECT_EQ(_tcsistr(text, "jpeg"), text + 6);
    EXPECT_EQ(_tcsistr(text, ""), text);
    EXPECT_EQ(_tcsistr(text, "png"), nullptr);
}

TEST(StringListTest, CommaGrouping) {
    struct Case {
        int v;
        const char* want;
    };
    for (Case c : {Case{0, "0"}, Case{123, "123"}, Case{1000, "1,000"}, Case{123456, "123,456"},
                   Case{1234567, "1,234,567"}, Case{2147483647, "2,147,483,647"}}) {
        char buf[16];
        EXPECT_STREQ(_tcscomma(c.v, buf), c.want);
    }
}
