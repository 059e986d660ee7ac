/*
 * Checks that a CDEG writes its two 32-bit words to an archive and reads them back, and that
 * reading from too few bytes throws and leaves the object as it was. The second argument of
 * Serialize picks the direction: true writes, false reads.
 */
#include "ui/controls/combos/deg_value.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"

#include <gtest/gtest.h>
#include <array>
#include <cstring>

namespace {

TEST(DegValue, WritesTheTwoWordsLittleEndianAndReadsThemBack) {
    EXPECT_STREQ(CDEG::kClassName, "CDEG");
    EXPECT_EQ(CDEG::kSchema, 1);
    const auto created = CDEG::create();
    EXPECT_EQ(created->word[0], 0u);
    EXPECT_EQ(created->word[1], 0u);

    CDEG value;
    value.word[0] = 0x11223344;
    value.word[1] = 0xA0B0C0D0;
    std::array<uint8_t, 8> bytes{};
    // The archive works on the array itself, so the written bytes can be compared there.
    JQ::MemArc out(bytes.data(), int32_t(bytes.size()));
    value.Serialize(out, true);
    const std::array<uint8_t, 8> want = {0x44, 0x33, 0x22, 0x11, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(bytes, want);

    CDEG back;
    JQ::MemArc in(static_cast<const void*>(bytes.data()), int32_t(bytes.size()));
    back.Serialize(in, false);
    EXPECT_EQ(back.word[0], 0x11223344u);
    EXPECT_EQ(back.word[1], 0xA0B0C0D0u);
}

TEST(DegValue, AShortArchiveIsRefusedAndChangesNothing) {
    // The first word is complete and the second only half there, so word[0] keeping its 7 shows
    // that nothing is stored before both words are available.
    const std::array<uint8_t, 6> bytes = {1, 0, 0, 0, 2, 0};
    JQ::MemArc in(static_cast<const void*>(bytes.data()), int32_t(bytes.size()));
    CDEG value;
    value.word[0] = 7;
    value.word[1] = 9;
    try {
        value.Serialize(in, false);
        ADD_FAILURE() << "a six-byte archive read as a value";
    } catch (const JQ::Err& e) {
        EXPECT_EQ(e, JQ::errMalformed);
    }
    EXPECT_EQ(value.word[0], 7u);
    EXPECT_EQ(value.word[1], 9u);
}

}  // namespace
