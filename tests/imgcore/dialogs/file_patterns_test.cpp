/*
 * Checks the helpers that split a typed name field into file names, size the buffer for the chosen
 * paths and store the remembered extension. They share no state, so each test feeds one helper a
 * table or a few calls, mostly at its limits: empty or unclosed quotes, counts too large for an
 * int, and text longer than its field.
 */
#include "imgcore/dialogs/file_patterns.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

TEST(FileSpecs, ParseSpecsCountsAndPicksNames) {
    // Length is no reason to refuse a name here: the path it makes is checked on its own.
    const std::string longName(260, 'x'), pastThePathLimit(5000, 'y');
    struct Case {
        std::string names;
        int index, count;
        const char* name;
    } cases[] = {
        {"my photo.jpg", 0, 1, "my photo.jpg"},  // unquoted: spaces belong to the name
        {"  lead.bmp", 0, 1, "lead.bmp"},
        {"\"a b.jpg\" \"c.png\"", 1, 2, "c.png"},
        {"\"a.jpg\"\"b.jpg\"", 0, 2, "a.jpg"},
        {"\"\" \"x.gif\"", 0, 1, "x.gif"},  // empty names do not count
        {"\"open.jpg", 0, -1, ""},          // an unclosed quote
        {"\"a.jpg\" rest of it", 1, 2, "rest of it"},
        {"", 0, 0, ""},
        {"   ", 0, 0, ""},
        {longName, 0, 1, longName.c_str()},
        {pastThePathLimit, 0, 1, pastThePathLimit.c_str()},
        {"\"" + longName + "\" \"b.png\"", 0, 2, longName.c_str()},
        {"\"a.jpg\" \"b.jpg\"", 5, 2, ""},  // no such position
    };
    for (const Case& c : cases) {
        // The old text must be replaced even where the expected name is empty, as for position 5
        // of two names.
        std::string name = "stale";
        EXPECT_EQ(parseSpecs(c.names.c_str(), c.index, &name), c.count) << c.names;
        // For an unclosed quote only the count of -1 is checked, not what the name holds.
        if (c.count >= 0) {
            EXPECT_EQ(name, c.name) << c.names;
        }
    }
    // A caller that wants only the count may pass null for the name.
    EXPECT_EQ(parseSpecs("a.jpg", 0, nullptr), 1);
}

TEST(FileSpecs, BufferForSeveralNamesAndItsLimits) {
    struct Case {
        int maximum, bytes;
    } cases[] = {
        {5, 1560},
        {1, 520},
        {0, 0},
        {-3, 0},
        {INT_MAX / 260 - 2, (INT_MAX / 260 - 1) * 260},  // the largest that fits
        {INT_MAX / 260, 0},
        {INT_MAX, 0},
    };
    // The size is (maximum + 1) * 260, so 1 gives 520. Zero, negative and too large counts give 0.
    for (const Case& c : cases) EXPECT_EQ(fileBufferSize(c.maximum), c.bytes) << c.maximum;
}

TEST(FileSpecs, RememberedExtensionNeverOverflowsItsField) {
    // Two char arrays have no padding between them, so a write past the field lands in the guard.
    struct Holder {
        char field[4];
        char guard[4];
    } h;
    std::memset(&h, 'G', sizeof h);
    // Four letters and the terminator need five bytes; the field has four, so "jpe" remains.
    storeRememberedExtension(h.field, "jpeg");
    EXPECT_STREQ(h.field, "jpe");
    EXPECT_EQ(std::string(h.guard, 4), "GGGG");
    storeRememberedExtension(h.field, "bmp");
    EXPECT_STREQ(h.field, "bmp");
    storeRememberedExtension(h.field, nullptr);
    EXPECT_STREQ(h.field, "");
}
