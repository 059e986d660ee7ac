// The line attribute record: its starting values and its stored layout, against bytes written
// here field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "app/records/line_attr.h"

namespace {

// The 24 bytes of a record: width, three values, two switches, three bytes, three of padding.
std::vector<uint8_t> lineAttrBytes(int32_t width, std::vector<int32_t> values,
                                   std::vector<uint8_t> tail) {
    std::vector<uint8_t> out;
    const auto le32 = [&](int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    };
    le32(width);
    for (int32_t v : values) le32(v);
    out.insert(out.end(), tail.begin(), tail.end());
    out.resize(24, 0);
    return out;
}

TEST(LineAttrRecord, NewRecordStoresItsWidthZeroesAndTwoSwitchesOn) {
    std::vector<uint8_t> block(24, 0xEE);
    ASSERT_TRUE(LineAttr(7).store(block));
    EXPECT_EQ(block, lineAttrBytes(7, {0, 0, 0}, {1, 1, 0, 0, 0}));
}

TEST(LineAttrRecord, ReadsBackEveryFieldAndRefusesAShortBlock) {
    const std::vector<uint8_t> bytes = lineAttrBytes(-3, {5, 0x12345678, -1}, {0, 1, 9, 8, 7});
    LineAttr read(1);
    ASSERT_TRUE(read.load(bytes));
    EXPECT_EQ(read.width, -3);
    EXPECT_EQ(read.values[1], 0x12345678);
    EXPECT_EQ(read.values[2], -1);
    EXPECT_EQ(read.switches[0], 0);
    EXPECT_EQ(read.bytes[2], 7);
    std::vector<uint8_t> again(24);
    ASSERT_TRUE(read.store(again));
    EXPECT_EQ(again, bytes);

    // A block one byte short is refused and changes nothing on either side.
    std::vector<uint8_t> shortBlock(23, 0xAB);
    LineAttr kept(4);
    EXPECT_FALSE(kept.load(std::span<const uint8_t>(bytes).first(23)));
    EXPECT_EQ(kept, LineAttr(4));
    EXPECT_FALSE(kept.store(shortBlock));
    EXPECT_EQ(shortBlock, std::vector<uint8_t>(23, 0xAB));
}

}  // namespace
