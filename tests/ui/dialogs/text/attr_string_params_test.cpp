/*
 * Checks the reading and writing of a 128-byte parameter block against bytes laid down by an
 * independent writer. sample() gives one valid block: the first test reads it, writes it back and
 * compares all the bytes, and the second spoils it in one respect per case and expects a refusal.
 * A refused read or write must leave its target as it was, so the targets are filled beforehand
 * with values that would betray a change.
 */
#include "ui/dialogs/text/attr_string_params.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A tiny writer of the 128-byte block, field by field as its layout gives it.
struct BlockWriter {
    std::vector<uint8_t> b = std::vector<uint8_t>(128, 0);
    BlockWriter& u16(size_t at, uint16_t v) {
        // Low byte first: 0x1234 is stored as 34 12.
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
        return *this;
    }
    BlockWriter& u32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
        return *this;
    }
    BlockWriter& f32(size_t at, float f) {
        uint32_t v;
        // The float's bits are copied, not its value converted, so the block holds the float's own
        // four bytes.
        std::memcpy(&v, &f, 4);
        return u32(at, v);
    }
    BlockWriter& byte(size_t at, uint8_t v) {
        b[at] = v;
        return *this;
    }
    BlockWriter& text(size_t at, const char* s) {
        // No NUL is copied; the zero-filled block supplies it when the text is shorter than its
        // field.
        std::memcpy(b.data() + at, s, std::strlen(s));
        return *this;
    }
};

BlockWriter sample() {
    BlockWriter w;
    w.u16(2, 0x8000).u16(4, 0xFFFF).u16(6, 0x1234).u16(8, 0).u16(10, 0xFFFF).byte(12, 1);
    w.f32(28, 24.0f).f32(32, -3.0f).u32(36, 24).u32(40, 30).u32(44, 0x3B);
    w.u32(48, 0).byte(52, 0).u32(56, 2).byte(60, 1).text(61, "IPAGothic");
    return w;
}

TEST(AttrStringParams, ReadsAndWritesTheLayout) {
    const BlockWriter w = sample();
    AttrStringParams p;
    ASSERT_TRUE(readAttrStringParams(w.b, p));
    EXPECT_EQ(p.shown.opacity, 0x8000);
    EXPECT_EQ(p.shown.colour.green, 0x1234);
    EXPECT_EQ(p.shown.italic, 1);
    EXPECT_EQ(p.shown.size, 24.0f);
    EXPECT_EQ(p.shown.spacing, -3.0f);
    EXPECT_EQ(p.shown.sameMask, 0x3B);
    EXPECT_STREQ(p.shown.face.c_str(), "IPAGothic");
    EXPECT_EQ(p.background, 0u);
    EXPECT_EQ(p.showActual, 0);
    EXPECT_EQ(p.alignment, 2);
    EXPECT_EQ(p.vertical, 1);
    // The filler differs from the zeros of the sample, so a byte the writer skips shows in the
    // comparison.
    std::vector<uint8_t> out(128, 0xEE);
    ASSERT_TRUE(writeAttrStringParams(p, out));
    EXPECT_EQ(out, w.b);
    std::vector<uint8_t> short_(127, 0xEE);
    EXPECT_FALSE(writeAttrStringParams(p, short_));
    EXPECT_EQ(short_, std::vector<uint8_t>(127, 0xEE));
}

TEST(AttrStringParams, RefusesWhatTheControlsCannotHoldAndChangesNothing) {
    struct Case {
        const char* why;
        BlockWriter w;
        size_t size = 128;
    };
    // NaN needs its own case because it compares false with both limits, so a test for "below or
    // above" alone would let it pass.
    std::vector<Case> cases = {
        {"shorter", sample(), 127},
        {"longer", sample(), 129},
        {"face fills its field", sample().text(61, "0123456789012345678901234567890X")},
        {"italic 2", sample().byte(12, 2)},
        {"show actual 2", sample().byte(52, 2)},
        {"vertical 2", sample().byte(60, 2)},
        {"alignment 4", sample().u32(56, 4)},
        {"alignment -1", sample().u32(56, 0xFFFFFFFF)},
        {"size 0", sample().f32(28, 0.0f)},
        {"size 501", sample().f32(28, 501.0f)},
        {"size NaN", sample().f32(28, std::nanf(""))},
        {"spacing -501", sample().f32(32, -501.0f)},
        {"colour with a high byte", sample().u32(48, 0x01000000)},
    };
    for (auto& c : cases) {
        // Cuts the block to 127 bytes or extends it with a zero byte to 129; the other cases keep
        // 128.
        c.w.b.resize(c.size, 0);
        AttrStringParams p;
        // Neither 3 nor 77 occurs in the sample, so a partly filled result would be noticed.
        p.alignment = 3;
        p.shown.size = 77;
        EXPECT_FALSE(readAttrStringParams(c.w.b, p)) << c.why;
        EXPECT_EQ(p.alignment, 3) << c.why;
        EXPECT_EQ(p.shown.size, 77.0f) << c.why;
    }
}

}  // namespace
