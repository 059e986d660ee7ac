// The summary information: its fresh state, stream layout and the read mends.
#include <gtest/gtest.h>

#include <cstring>

#include "app/summary/summary_info.h"

namespace {

// The clock's reading in units of 100 ns, global so that the plain function fakeNow can return it;
// a test lets time pass by adding to it.
uint64_t gFakeNow = 0;
uint64_t fakeNow() {
    return gFakeNow;
}
std::string fakeUser() {
    return "painter";
}

// Puts a fixed clock and user name behind every SummaryInfo a test makes. A summary takes its
// creation time and author from these hooks, so they have to be in place before it is constructed.
class SummaryInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set again for each test, so time added by an earlier one does not carry over.
        gFakeNow = 133000000000000000ull;
        summaryEnvironment().fileTimeNow = fakeNow;
        summaryEnvironment().userName = fakeUser;
    }
    // A default environment replaces both hooks, so the fakes do not reach tests that run later in
    // the same process.
    void TearDown() override { summaryEnvironment() = SummaryEnvironment{}; }
};

// Reads a little-endian 32-bit value without a bounds check, so at + 4 must not pass the end of b.
// The top byte is widened before its shift because a byte of 0x80 or more, as in 0x80000002, would
// reach the sign bit of an int.
uint32_t summaryU32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

TEST_F(SummaryInfoTest, FreshSummaryReadsBackWithItsDefaults) {
    SummaryInfo written;
    std::vector<uint8_t> bytes = written.streamBytes();
    // One tick later, the reading summary has a creation time of its own, so the time expected
    // below can only come from the stream.
    gFakeNow += 1;
    SummaryInfo read;
    // A title unlike the written one shows that reading replaces it even with an empty text.
    read.setTitle("other");
    ASSERT_TRUE(read.readStreamBytes(bytes));
    EXPECT_EQ(read.title(), "");
    EXPECT_EQ(read.revision(), "1");
    EXPECT_EQ(read.appName(), "Corvane Lumicraft version 1.00");
    EXPECT_EQ(read.author(), "painter");
    EXPECT_EQ(read.lastAuthor(), "painter");
    EXPECT_EQ(read.createTime(), 133000000000000000ull);
    uint32_t size = 0;
    const auto* thumb =
        static_cast<const uint8_t*>(read.section()->propertyValue(kPidThumbnail, &size));
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(size, 8u);
    int32_t tag = 0, format = 0;
    // Copied out because a pointer into the value's bytes need not be aligned for int32_t.
    std::memcpy(&tag, thumb, 4);
    std::memcpy(&format, thumb + 4, 4);
    EXPECT_EQ(tag, -5);
    EXPECT_EQ(format, 14);
    for (uint32_t id : {kPidPageCount, kPidWordCount, kPidCharCount}) {
        // Starts at -1 so that the 0 must come from the property.
        int32_t n = -1;
        std::memcpy(&n, read.section()->propertyValue(id, nullptr), 4);
        EXPECT_EQ(n, 0) << id;
    }
}

TEST_F(SummaryInfoTest, StreamHoldsOneSectionOfTwentyPropertiesInOrder) {
    SummaryInfo summary;
    std::vector<uint8_t> b = summary.streamBytes();
    ASSERT_GE(b.size(), 48u);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[1], 0xFF);
    // The section count follows 2 + 2 + 4 + 16 header bytes, hence 24; the section's FMTID is at
    // 28 and its offset at 44.
    EXPECT_EQ(summaryU32At(b, 24), 1u);
    const uint8_t fmtid[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                               0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
    EXPECT_EQ(std::memcmp(b.data() + 28, fmtid, 16), 0);
    size_t s = summaryU32At(b, 44);
    EXPECT_EQ(summaryU32At(b, s), b.size() - s);  // the section runs to the end
    ASSERT_EQ(summaryU32At(b, s + 4), 20u);
    // Stream order, not numeric order: 13 comes before 12, and the dictionary, id 0, is last.
    const uint32_t ids[20] = {1,  2,  3,  4,  5,  6,  7,  8,  9,           10,
                              11, 13, 12, 14, 15, 16, 17, 18, 0x80000002u, 0};
    const uint32_t types[19] = {2,  30, 30, 30, 30, 30, 30, 30, 30, 64,
                                64, 64, 64, 3,  3,  3,  71, 30, 3};
    for (size_t i = 0; i < 20; ++i) {
        // Entries of 8 bytes, id then offset, follow the section's size and count; the offset is
        // counted from the section's start.
        EXPECT_EQ(summaryU32At(b, s + 8 + 8 * i), ids[i]) << i;
        size_t at = s + summaryU32At(b, s + 12 + 8 * i);
        // The dictionary has no type word, so its length is checked instead: count 4, id 4, name
        // length 4 and one NUL make 13.
        if (i < 19)
            EXPECT_EQ(summaryU32At(b, at), types[i]) << i;
        else
            EXPECT_EQ(b.size() - at, 13u);  // the dictionary: one entry, the empty name
    }
}

TEST_F(SummaryInfoTest, SectionWithZeroFmtidIsTakenAsTheSummary) {
    SummaryInfo source;
    source.setTitle("zero");
    std::vector<uint8_t> b = source.streamBytes();
    std::memset(b.data() + 28, 0, 16);
    SummaryInfo read;
    ASSERT_TRUE(read.readStreamBytes(b));
    EXPECT_EQ(read.title(), "zero");
    EXPECT_EQ(read.section()->fmtid(), kFmtidSummaryInformation);
}

TEST_F(SummaryInfoTest, MalformedStreamKeepsTheDefaults) {
    SummaryInfo source;
    source.setTitle("lost");
    std::vector<uint8_t> b = source.streamBytes();
    std::vector<uint8_t> truncated(b.begin(), b.begin() + static_cast<long>(b.size() / 2));
    std::vector<uint8_t> otherSection = b;
    // Turns 0xE0 into 0x1F, an FMTID that is neither the summary's nor all zero.
    otherSection[28] ^= 0xFF;
    for (const auto& bad : {otherSection, std::vector<uint8_t>{1, 2, 3}}) {
        SummaryInfo read;
        read.setTitle("kept");
        EXPECT_FALSE(read.readStreamBytes(bad));
        EXPECT_EQ(read.title(), "kept");
        EXPECT_EQ(read.appName(), "Corvane Lumicraft version 1.00");
    }
    // A stream cut short gives what it holds: the title before the cut; the values past it are
    // kept empty.
    SummaryInfo read;
    ASSERT_TRUE(read.readStreamBytes(truncated));
    EXPECT_EQ(read.title(), "lost");
    // This read succeeded, so the default application name is gone too, unlike in the refused
    // streams above.
    EXPECT_EQ(read.appName(), "");
}

TEST_F(SummaryInfoTest, EditTimeCountsWholeMinutes) {
    SummaryInfo summary;
    // 90 seconds, of which the text shows only the one full minute.
    gFakeNow += 90ull * 10000000ull;
    EXPECT_EQ(summary.editTimeText(), "1 分");
    // Made after the 90 seconds have passed, so its own clock starts from here.
    SummaryInfo copy;
    copy.copyFrom(summary);
    gFakeNow += 60ull * 10000000ull;  // both clocks run on: 90 s carried over plus 60 s own
    EXPECT_EQ(copy.editTime(), 150ull * 10000000ull);
}

TEST_F(SummaryInfoTest, RevisionAndTimeTexts) {
    SummaryInfo summary;
    summary.setRevision(12);
    EXPECT_EQ(summary.revision(), "12");
    EXPECT_EQ(summary.revisionNumber(), 12u);
    EXPECT_EQ(summary.lastSaveText(), "");
    EXPECT_EQ(summary.lastPrintedText(), "");
    // A zero time gives an empty text, just as the save and print times of a fresh summary do.
    summary.setCreateTime(0);
    EXPECT_EQ(summary.createTimeText(), "");
    summary.setLastSaveTimeNow();
    // Only the presence of a text is checked; its date format is left open.
    EXPECT_FALSE(summary.lastSaveText().empty());
}

}  // namespace
