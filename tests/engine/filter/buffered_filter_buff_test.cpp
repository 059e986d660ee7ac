// FilterBuff's parameter block, its archive round trip, the reference colour and area growth
// through the convolution classes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/buffered/filter_buff.h"
#include "engine/filter/convolution/filter_effects.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/storage/archive/buff_arc.h"

namespace JQ::Pinsel {
namespace {

// Builds the expected bytes by hand, low byte first, so the test does not lean on the archive's
// own writing: u16(0x4000) gives 00 40 and i32(3) gives 03 00 00 00.
struct ByteWriter {
    std::vector<uint8_t> out;
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
    void i32(int32_t v) { u16(uint16_t(v)), u16(uint16_t(uint32_t(v) >> 16)); }
};

TEST(FilterBuff, ParameterBlockBytes) {
    for (int32_t level : {0, 1, 2}) {
        FilterBuff f(3, 1);
        f.uniformShortcut = 1;
        f.maskMode = 5;
        f.invert = 1;
        f.tolerance = 0x4000;
        BuffArc arc(64, 64);
        arc.formatLevel = level;
        // writeParams puts out the bare block; the class name and body length that come first
        // after write are absent, so the comparison starts at the first field.
        f.writeParams(arc);

        ByteWriter w;
        // Fixed fields, 14 bytes in all: orientation 3 leads, maskMode 5 follows three single-byte
        // flags, then come invert and the tolerance.
        w.i32(3), w.u8(1), w.u8(1), w.u8(0), w.i32(5), w.u8(1), w.u16(0x4000);
        // Default reference: white grey. rgb, model 1, grey, cmyk (no ink, full alpha), names.
        for (int i = 0; i < 4; ++i) w.u16(0xFFFF);
        w.i32(1), w.u16(0xFFFF);
        for (int i = 0; i < 4; ++i) w.u16(0);
        w.u16(0xFFFF);
        for (int i = 0; i < 24; ++i) w.u8(0);
        // Only the ending depends on the format level: level 1 closes with a different marker and
        // one more integer, which makes its block four bytes longer.
        if (level == 1)
            w.i32(99999998), w.i32(0);
        else
            w.i32(99999999);
        EXPECT_EQ(std::vector<uint8_t>(arc.bytes().begin(), arc.bytes().end()), w.out)
            << "level " << level;
    }
}

TEST(FilterBuff, ArchiveRoundTripKeepsEveryField) {
    for (int32_t level : {0, 1, 2}) {
        FilterBuff f(1, 1);
        f.maskMode = 3, f.invert = 1, f.tolerance = 0x1234, f.uniformShortcut = 1, f.wholeImage = 1;
        PixVec rgb;
        rgb.add(0x1000), rgb.add(0x2000), rgb.add(0x3000);
        f.setReferenceColor(rgb);
        BuffArc arc(256, 256);
        arc.formatLevel = level;
        f.write(arc);
        int32_t nameLength = 0, bodyLength = 0;
        // The name length counts the terminating zero, 11 for "FilterBuff", which is why the
        // buffer can be compared as a C string.
        arc.readInt(nameLength);
        std::vector<char> name(static_cast<size_t>(nameLength));
        arc.read(name.data(), nameLength);
        EXPECT_STREQ(name.data(), "FilterBuff");
        arc.readInt(bodyLength);
        EXPECT_EQ(arc.remaining(), bodyLength);
        // The constructor reads the body only, so name and body length must be consumed first.
        // Nothing may remain afterwards, whichever ending the level gave the block.
        FilterBuff back(arc);
        EXPECT_EQ(arc.remaining(), 0);
        EXPECT_EQ(back.orientation, 1);
        EXPECT_EQ(back.reservedFlag, 1);
        EXPECT_EQ(back.maskMode, 3);
        EXPECT_EQ(back.invert, 1);
        EXPECT_EQ(back.tolerance, 0x1234);
        EXPECT_EQ(back.uniformShortcut, 1);
        EXPECT_EQ(back.wholeImage, 1);
        EXPECT_TRUE(back.referenceColor().sameColor(f.referenceColor()));
    }
}

TEST(FilterBuff, ShortOrMarkedWrongBlocksAreRefused) {
    FilterBuff f;
    BuffArc arc(256, 256);
    f.write(arc);
    const std::vector<uint8_t> whole(arc.bytes().begin(), arc.bytes().end());
    // Name length (4 bytes), the name with its zero (11), body length (4): the parameter block
    // starts at byte 19.
    const size_t bodyStart = 4 + 11 + 4;
    // The cuts fall just before the tolerance (12 bytes of block kept), inside the reference
    // colour (20 kept) and halfway through the last four-byte integer.
    for (size_t cut : {bodyStart + 12, bodyStart + 20, whole.size() - 2}) {
        BuffArc shortArc(256, 256);
        shortArc.write(whole.data() + bodyStart, static_cast<int32_t>(cut - bodyStart));
        try {
            FilterBuff back(shortArc);
            ADD_FAILURE() << "read a block cut at " << cut;
        } catch (JQ::Err e) {
            EXPECT_EQ(e, errMalformed);
        }
    }
    std::vector<uint8_t> wrongMarker(whole.begin() + bodyStart, whole.end());
    // The high byte of the closing integer changes while the length stays right, so the refusal
    // must come from the value and not from running out of bytes.
    wrongMarker[wrongMarker.size() - 1] = 0x7F;
    BuffArc bad(256, 256);
    bad.write(wrongMarker.data(), static_cast<int32_t>(wrongMarker.size()));
    // Braces are needed: FilterBuff(bad) as a statement would declare a new variable named bad and
    // read nothing.
    EXPECT_THROW(FilterBuff{bad}, JQ::Err);
}

TEST(FilterBuff, ReferenceColourFromChannelValues) {
    FilterBuff f;
    PixVec grey(uint16_t{0x8000});
    f.setReferenceColor(grey);
    EXPECT_EQ(f.referenceColor().model, FColorValue::modelGrey);
    EXPECT_EQ(f.referenceValues(1).get(0), 0x8000);
    PixVec two;
    two.add(1), two.add(2);
    f.setReferenceColor(two);  // no model has two values: black RGB
    // Asking for two values still yields three, since the fallback colour is RGB.
    const PixVec black = f.referenceValues(2);
    ASSERT_EQ(black.size(), 3);
    EXPECT_EQ(black.get(0), 0);
    EXPECT_EQ(f.referenceColor().rgb.alpha, 0xFFFF);
}

TEST(FilterBuff, GrowAreaUsesTheSubclassMarginsAndGrid) {
    FilterOutFocus3 blur(2, 2);
    blur.radius = 2.5f;
    // The radius has to be set first, as the kernel's half extent h is built from it and enters
    // the growth below.
    blur.buildBlurKernel();  // h = 3
    BoundRect r;
    r.set(10, 10, 20, 20, false);
    r.setValid(true);
    // The division drops its remainder: 13 / 3 gives 4 steps, so the right edge reaches 10 + 12 =
    // 22 before h adds 3.
    blur.growArea(r);
    // step 3, extra 1: right = 10 + 3 x ((10 + 3) / 3) + 1 - 1 + 3 = 25; left = 9 - 3 = 6
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.right, 25);
    FilterOutlineSamplingWithData outline;
    outline.maskMode = 2;
    EXPECT_EQ(outline.effectiveMargins().left, 2);
    EXPECT_EQ(outline.effectiveMargins().commitMode, 2);
    // Default construction alone must turn whole-image mode on.
    FilterBuffAll all;
    EXPECT_EQ(all.wholeImage, 1);
}

}  // namespace
}  // namespace JQ::Pinsel
