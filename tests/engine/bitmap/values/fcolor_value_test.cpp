/*
 * Checks colour values, the lists built from them, their binary records and the 16-bit conversion
 * rules. A value carries RGB, inks and a grey level side by side, and its model number says which
 * of them defines it: 1 grey, 2 RGB, 3 CMYK. Both list types keep four entries inline and put the
 * rest in an overflow block, a split that the records repeat. Record tests compare the writers
 * with bytes built by hand and feed such bytes to the readers. The installed colour converters are
 * global state, so the test that replaces them puts the defaults back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/values/fcolor_archive.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {
namespace {

// Records are built byte by byte here, independent of the writers under test.
struct ColorRecordBytes {
    std::vector<uint8_t> b;
    // Appends the lowest byte first. The value turns unsigned before the shift, so -1 becomes four
    // 0xFF bytes, which the tests for negative counts rely on.
    ColorRecordBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    ColorRecordBytes& u16(uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // Appends one full 48-byte colour record: 8 bytes of RGB and alpha, 4 of model, 2 of grey, 10
    // of inks with their alpha, and 24 for the names.
    ColorRecordBytes& color(uint16_t r, uint16_t g, uint16_t bl, uint16_t a, int32_t model,
                            uint16_t grey) {
        u16(r).u16(g).u16(bl).u16(a).i32(model).u16(grey);
        u16(0).u16(0).u16(0).u16(0).u16(0xFFFF);
        for (int i = 0; i < 24; ++i) b.push_back(0xAB);  // name places: ignored by readers
        return *this;
    }
};

TEST(FColorValue, ConstructorsKeepTheirFields) {
    const FColorValue rgb(FColor16(0x1234, 0x5678, 0x9ABC, 0x8000));
    EXPECT_EQ(rgb.rgb, FColor16(0x1234, 0x5678, 0x9ABC, 0x8000));
    EXPECT_EQ(rgb.model, 2);
    EXPECT_EQ(rgb.cmyk, FCmyk16(0, 0, 0, 0, 0xFFFF));

    // The braces with an explicit uint16_t pick the constructor that takes a grey level, which
    // gives model 1 with opaque alpha.
    const FColorValue black(uint16_t{0});
    EXPECT_EQ(black.rgb, FColor16(0, 0, 0, 0xFFFF));
    EXPECT_EQ(black.model, 1);
    EXPECT_EQ(black.grey, 0);

    const FColorValue white;
    EXPECT_EQ(white.rgb, FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    EXPECT_EQ(white.model, 1);
    EXPECT_EQ(white.grey, 0xFFFF);
    EXPECT_TRUE(white.name.empty());

    const FColorValue ink(FCmyk16(0, 0, 0, 0xFFFF, 0x4000));
    EXPECT_EQ(ink.model, 3);
    // The alpha given with the inks has to reach the RGB side as well, since the two are held
    // separately.
    EXPECT_EQ(ink.rgb.alpha, 0x4000);
    EXPECT_EQ(ink.rgb.red, 0);  // full black ink
    EXPECT_EQ(ink.cmyk.black, 0xFFFF);
}

TEST(FColorValue, AssignmentCopiesNamesAndSurvivesSelfAssignment) {
    FColorValue a(FColor16(1, 2, 3, 4));
    a.name.set("赤");
    a.name2.set("second");
    FColorValue b;
    b = a;
    EXPECT_STREQ(b.name.c_str(), "赤");
    // The length counts the terminating zero: six letters give 7.
    EXPECT_EQ(b.name2.length, 7);
    // Each value must own its text. With a shared pointer, changing or destroying one value would
    // reach into the other.
    EXPECT_NE(b.name.text, a.name.text);
    FColorValue& same = b;
    // An assignment that released the target's text before copying would lose both names here,
    // because source and target are one object.
    b = same;
    EXPECT_STREQ(b.name.c_str(), "赤");
    EXPECT_STREQ(b.name2.c_str(), "second");

    const FColorValue c(a);  // copy keeps the names too
    EXPECT_STREQ(c.name2.c_str(), "second");
    EXPECT_EQ(c.rgb, a.rgb);
}

TEST(FColorValue, ConvertBetweenModels) {
    FColorValue rgb(FColor16(0xFFFF, 0, 0, 0xFFFF));
    rgb.name.set("n");
    const FColorValue grey = FColorValue::converted(rgb, 1);
    // Red weighs 76 of 256, so full red gives 76 x 65535 >> 8 = 19455. The product needs more than
    // 16 bits, hence the unsigned constant.
    const uint16_t level = (76u * 0xFFFF) >> 8;
    EXPECT_EQ(grey.model, 1);
    EXPECT_EQ(grey.grey, level);
    EXPECT_EQ(grey.rgb, FColor16(level, level, level, 0xFFFF));
    // A real conversion drops the names, since they belonged to the old colour; model 0 below asks
    // for no conversion and keeps them.
    EXPECT_TRUE(grey.name.empty());

    const FColorValue kept = FColorValue::converted(rgb, 0);
    EXPECT_EQ(kept.model, 2);
    EXPECT_STREQ(kept.name.c_str(), "n");

    const FColorValue back = FColorValue::converted(FColorValue(uint16_t{0x1000}), 2);
    EXPECT_EQ(back.model, 2);
    EXPECT_EQ(back.rgb, FColor16(0x1000, 0x1000, 0x1000, 0xFFFF));

    // To CMYK: inks from the RGB, RGB re-derived from the inks.
    const FColorValue cmyk = FColorValue::converted(FColorValue(uint16_t{0}), 3);
    EXPECT_EQ(cmyk.model, 3);
    // Black has no light in any channel, so it becomes full black ink, and the RGB computed back
    // from that ink is 0 again.
    EXPECT_EQ(cmyk.cmyk.black, 0xFFFF);
    EXPECT_EQ(cmyk.rgb.red, 0);
}

TEST(FColorValue, ChannelsFollowTheModel) {
    FColorValue v(FColor16(1, 2, 3, 4));
    ASSERT_EQ(v.channelCount(), 3);
    EXPECT_EQ(v.channels()[2], 3);
    // The model is a plain field that can hold an unknown number. There are no channels to point
    // at then, so callers have to expect null.
    v.model = 7;
    EXPECT_EQ(v.channels(), nullptr);
    // The pointer leads into the temporary value, which lives until the end of this statement;
    // keeping it any longer would leave it dangling.
    EXPECT_EQ(FColorValue(uint16_t{9}).channels()[0], 9);
}

TEST(FColorValue, FromChannels) {
    PixVec one(uint16_t{0x2000});
    const FColorValue g = FColorValue::fromChannels(one, 1);
    EXPECT_EQ(g.model, 1);
    EXPECT_EQ(g.rgb, FColor16(0x2000, 0x2000, 0x2000, 0xFFFF));

    // A sample vector takes red, green and blue only. The alpha of 0 given here is lost, and the
    // value made from the samples comes out opaque.
    PixVec three(FColor16(1, 2, 3, 0));
    const FColorValue c = FColorValue::fromChannels(three, 2);
    EXPECT_EQ(c.rgb, FColor16(1, 2, 3, 0xFFFF));
    EXPECT_EQ(c.model, 2);

    // Three samples do not fit the one channel of model 1, so the result is opaque black instead
    // of a colour made from part of them.
    const FColorValue mismatch = FColorValue::fromChannels(three, 1);
    EXPECT_EQ(mismatch.rgb, FColor16(0, 0, 0, 0xFFFF));
}

TEST(PlaneFormat, ColorKindFromCount) {
    // The index is the channel count: 1, 3 and 4 channels have kinds of their own, 0 gives 0, and
    // counts with no matching model, such as 2 or 5, give 4.
    const int32_t expected[] = {0, 1, 4, 2, 3, 4, 4};
    for (int32_t n = 0; n < 7; ++n) EXPECT_EQ(PlaneFormat::colorKind(n), expected[n]) << n;
}

TEST(FColorList, InlineThenOverflowAndSameModel) {
    FColorList list;
    for (uint16_t i = 0; i < 5; ++i) list.append(FColorValue(static_cast<uint16_t>(i * 100)));
    EXPECT_EQ(list.inlineCount, 4);
    EXPECT_EQ(list.overflow.count, 1);
    // Index 4 is the first one past the inline entries and must lead to overflow entry 0 itself,
    // not to a copy.
    EXPECT_EQ(&list.at(4), &list.overflow[0]);
    EXPECT_EQ(list.at(4).grey, 400);

    FColorList two, three, four;
    two.append(FColorValue());
    two.append(FColorValue());
    for (int i = 0; i < 3; ++i) three.append(FColorValue());
    for (int i = 0; i < 4; ++i) four.append(FColorValue());
    EXPECT_TRUE(two.sameModel(list));  // 2 and 5 entries are both "other"
    // All entries in both lists are grey, yet the lists differ: the comparison goes by the number
    // of entries (3 is kind 2, 4 is kind 3), not by the models inside.
    EXPECT_FALSE(three.sameModel(four));
}

TEST(FColorList, AssignmentKeepsFlagAndSetRGB) {
    FColorList src(1);
    for (int i = 0; i < 6; ++i) src.append(FColorValue(static_cast<uint16_t>(i)));
    FColorList dst(7);
    dst = src;
    // Assignment copies the entries, including the two in the overflow, but the flag stays with
    // the target.
    EXPECT_EQ(dst.flag, 7);
    EXPECT_EQ(dst.size(), 6);
    EXPECT_EQ(dst.at(5).grey, 5);

    // Replaces all six entries by the three RGB primaries and, unlike assignment, resets the flag
    // to 0.
    dst.setRGB();
    EXPECT_EQ(dst.flag, 0);
    ASSERT_EQ(dst.size(), 3);
    EXPECT_EQ(dst.at(1).rgb, FColor16(0, 0xFFFF, 0, 0xFFFF));
    EXPECT_EQ(dst.at(2).model, 2);
    EXPECT_EQ(dst.colorKind(), 2);
}

TEST(PixVec, ConstructionAndGrowth) {
    // Reserving sets aside room without adding samples. Three fit inline, so no overflow is
    // allocated; six need 6 - 4 = 2 overflow places.
    PixVec r3(PixVec::Reserve{3});
    EXPECT_EQ(r3.size(), 0);
    EXPECT_EQ(r3.overflow.capacity, 0);
    PixVec r6(PixVec::Reserve{6});
    EXPECT_EQ(r6.size(), 0);
    EXPECT_EQ(r6.overflow.capacity, 2);

    PixVec v(FColor16(10, 20, 30, 0));
    EXPECT_EQ(v.size(), 3);
    // The returned index counts within the part that took the sample: 3 is the last inline place,
    // and the next sample starts again at 0 in the overflow.
    EXPECT_EQ(v.add(40), 3);
    EXPECT_EQ(v.add(50), 0);  // first overflow index
    EXPECT_EQ(v.size(), 5);
    EXPECT_EQ(*v.at(4), 50);
    // Appends three samples of value 7, taking the size from 5 to 8 with the last one at index 7.
    v.append(3, 7);
    EXPECT_EQ(v.size(), 8);
    EXPECT_EQ(v.get(7), 7);
}

TEST(PixVec, AssignmentWithoutOverflowKeepsTheBlock) {
    PixVec big;
    big.append(6, 1);
    // Remembers the overflow block, to show that assigning a short vector sets the count to 0 but
    // keeps the allocation for later growth.
    uint16_t* block = big.overflow.data;
    const PixVec small(FColor16(1, 2, 3, 0));
    big = small;
    EXPECT_EQ(big.size(), 3);
    EXPECT_EQ(big.overflow.count, 0);
    EXPECT_EQ(big.overflow.data, block);

    PixVec copy(PixVec{});
    copy.append(7, 9);
    const PixVec copied(copy);
    // A copy allocates just what it needs: 7 samples less 4 inline leave 3.
    EXPECT_EQ(copied.overflow.capacity, 3);
    EXPECT_EQ(copied, copy);
}

TEST(ColorArchive, ColorValueRecordLayout) {
    FColorValue v(FColor16(0x0102, 0x0304, 0x0506, 0x0708));
    v.name.set("dropped");
    uint8_t buf[64] = {};
    MemArc out(buf, 64);
    writeColorValue(out, v);
    // The record is always full length, so the 24 name bytes are there even though the names
    // themselves are not written.
    ASSERT_EQ(out.position, 48);
    ColorRecordBytes expect;
    expect.u16(0x0102).u16(0x0304).u16(0x0506).u16(0x0708).i32(2).u16(0);
    expect.u16(0).u16(0).u16(0).u16(0).u16(0xFFFF);
    // Compares the 24 bytes in front of the name places only.
    EXPECT_EQ(0, std::memcmp(buf, expect.b.data(), expect.b.size()));

    ColorRecordBytes in;
    // The model says CMYK while the inks are all 0, which would convert to white. Getting 1, 2, 3
    // back shows that the reader takes the stored RGB as it is and derives nothing.
    in.color(1, 2, 3, 4, 3, 0x55);
    MemArc arc(static_cast<const void*>(in.b.data()), static_cast<int32_t>(in.b.size()));
    const FColorValue r = readColorValue(arc);
    EXPECT_EQ(r.rgb, FColor16(1, 2, 3, 4));
    EXPECT_EQ(r.model, 3);
    EXPECT_EQ(r.grey, 0x55);
    EXPECT_TRUE(r.name.empty());
    EXPECT_TRUE(r.name2.empty());
}

TEST(ColorArchive, ColorListRoundTripAndRecord) {
    ColorRecordBytes in;
    // A list record holds the inline count, the inline colours, the overflow count, the word 16,
    // the overflow colours and last the flag.
    in.i32(1).color(9, 9, 9, 0xFFFF, 1, 9);
    in.i32(0).i32(16).i32(1);
    FColorList list;
    MemArc arc(static_cast<const void*>(in.b.data()), static_cast<int32_t>(in.b.size()));
    readColorList(arc, list);
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).grey, 9);
    EXPECT_EQ(list.flag, 1);
    EXPECT_EQ(arc.remaining(), 0);

    FColorList six(5);
    for (int i = 0; i < 6; ++i) six.append(FColorValue(static_cast<uint16_t>(i + 1)));
    // Sized exactly for six entries: 4 + 192 + 8 + 96 + 4 = 304 bytes. The position check below
    // then catches any byte too few or too many.
    std::vector<uint8_t> buf(4 + 4 * 48 + 8 + 2 * 48 + 4);
    MemArc out(buf.data(), static_cast<int32_t>(buf.size()));
    writeColorList(out, six);
    EXPECT_EQ(out.position, static_cast<int32_t>(buf.size()));
    FColorList back;
    MemArc again(static_cast<const void*>(buf.data()), static_cast<int32_t>(buf.size()));
    readColorList(again, back);
    EXPECT_EQ(back.size(), 6);
    EXPECT_EQ(back.at(5).grey, 6);
    // Reading takes over the flag of the record, whereas assignment leaves the target's flag
    // alone.
    EXPECT_EQ(back.flag, 5);
}

TEST(ColorArchive, PixVecRecord) {
    PixVec v;
    v.append(5, 0x1234);
    uint8_t buf[64];
    MemArc out(buf, 64);
    writePixVec(out, v);
    ColorRecordBytes expect;
    // Five samples split into 4 inline and 1 overflow. The layout is that of a colour list without
    // the flag at the end, 22 bytes here.
    expect.i32(4).u16(0x1234).u16(0x1234).u16(0x1234).u16(0x1234).i32(1).i32(16).u16(0x1234);
    ASSERT_EQ(out.position, static_cast<int32_t>(expect.b.size()));
    EXPECT_EQ(0, std::memcmp(buf, expect.b.data(), expect.b.size()));

    PixVec back;
    // The reader gets only the bytes written, so reading past the record would fail instead of
    // picking up the unset rest of the buffer.
    MemArc in(static_cast<const void*>(buf), out.position);
    back.read(in);
    EXPECT_EQ(back, v);
}

// Malformed records are refused with 100005 and leave the target untouched.
TEST(ColorArchive, MalformedRecordsAreRefused) {
    const std::vector<ColorRecordBytes> pixBad = {
        ColorRecordBytes().i32(5).u16(1).u16(2).u16(3).u16(4).u16(5).i32(0).i32(
            16),                                                    // inline count 5
        ColorRecordBytes().i32(-1).i32(0).i32(16),                  // negative
        ColorRecordBytes().i32(1).u16(1).i32(1000).i32(16).u16(1),  // overflow too short
        ColorRecordBytes().i32(0).i32(-3).i32(16),                  // negative overflow
        ColorRecordBytes().i32(2).u16(1),                           // truncated
    };
    for (size_t i = 0; i < pixBad.size(); ++i) {
        // Starts from a known sample, so that a reader which stored part of a bad record before
        // refusing it would be noticed.
        PixVec target(uint16_t{77});
        MemArc arc(static_cast<const void*>(pixBad[i].b.data()),
                   static_cast<int32_t>(pixBad[i].b.size()));
        try {
            readPixVec(arc, target);
            // Reached only if nothing was thrown. It notes the failure and lets the loop go on to
            // the remaining records.
            ADD_FAILURE() << "record " << i << " accepted";
        } catch (Err e) {
            EXPECT_EQ(e, errMalformed) << i;
        }
        EXPECT_EQ(target, PixVec(uint16_t{77})) << i;
    }

    // An inline count above 4, an overflow count whose byte size exceeds 32 bits, and two records
    // that end early. In the last one every colour is readable and just the flag is absent, so the
    // target may change only after the whole record has been read.
    const std::vector<ColorRecordBytes> listBad = {
        ColorRecordBytes().i32(5), ColorRecordBytes().i32(0).i32(0x7FFFFFFF).i32(16),
        ColorRecordBytes().i32(0).i32(2).i32(16).color(1, 1, 1, 1, 1, 1),  // one entry short
        ColorRecordBytes().i32(1).color(1, 1, 1, 1, 1, 1).i32(0).i32(16),  // flag word missing
    };
    for (size_t i = 0; i < listBad.size(); ++i) {
        FColorList target(3);
        target.append(FColorValue(uint16_t{5}));
        MemArc arc(static_cast<const void*>(listBad[i].b.data()),
                   static_cast<int32_t>(listBad[i].b.size()));
        EXPECT_THROW(readColorList(arc, target), Err) << i;
        EXPECT_EQ(target.size(), 1) << i;
        EXPECT_EQ(target.flag, 3) << i;
    }
}

TEST(ColorConvert, InstalledConvertersAreUsed) {
    setColorConverters(
        [](uint16_t, uint16_t, uint16_t, uint16_t, uint16_t& r, uint16_t& g, uint16_t& b) {
            r = 1;
            g = 2;
            b = 3;
        },
        nullptr);
    // The constructor converts at once, so the colour keeps 1, 2, 3 after the converters are
    // removed. Inks this thin would come out almost white by the plain rule.
    const FColorValue v(FCmyk16(5, 5, 5, 5, 0xFFFF));
    setColorConverters(nullptr, nullptr);
    EXPECT_EQ(v.rgb, FColor16(1, 2, 3, 0xFFFF));
    uint16_t r, g, b;
    // With no converter installed the plain rule applies again: no ink gives full red.
    cmykToRgb16(0, 0, 0, 0, r, g, b);
    EXPECT_EQ(r, 0xFFFF);
}

// The stand-in conversion works on the 65535 scale: t = (a b) >> 16, then t + (t >> 15).
TEST(ColorConvert, PlainRulesAtTheBoundaries) {
    struct Case {
        uint16_t c, k, red;
    };
    const Case cases[] = {
        {0, 0, 0xFFFF},            // 65534 + 1: full times full stays full
        {0xFFFF, 0, 0},            // full ink
        {0, 0xFFFF, 0},            // full black
        {0x8000, 0, 0x7FFE},       // 0x7FFF x 0xFFFF >> 16, no correction
        {0x7FFF, 0x7FFF, 0x4000},  // 0x8000 x 0x8000 >> 16
    };
    for (const Case& t : cases) {
        uint16_t r, g, b;
        // Each channel is (65535 - ink) x (65535 - black) on that scale. Magenta is full in every
        // case, so green has a factor of 0 whatever the black.
        plainCmykToRgb16(t.c, 0xFFFF, 0, t.k, r, g, b);
        EXPECT_EQ(r, t.red) << t.c << " " << t.k;
        EXPECT_EQ(g, 0);
    }
    uint16_t c, m, y, k;
    plainRgbToCmyk16(0xFFFF, 0xFFFF, 0xFFFF, c, m, y, k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(c, 0);
    plainRgbToCmyk16(0, 0, 0, c, m, y, k);
    EXPECT_EQ(k, 0xFFFF);
    // Black is what the largest channel lacks: 0xFFFF - 0x8000 = 0x7FFF. Red equals that largest
    // channel and needs no cyan; green is 0 and needs full magenta.
    plainRgbToCmyk16(0x8000, 0, 0x8000, c, m, y, k);
    EXPECT_EQ(k, 0x7FFF);
    EXPECT_EQ(m, 0xFFFF);
    EXPECT_EQ(c, 0);
    // The grey weights sum to 256: white stays white, one unit of red alone vanishes.
    EXPECT_EQ(greyOfRgb(0xFFFF, 0xFFFF, 0xFFFF), 0xFFFF);
    // 76 x 1 >> 8 is 0, since the shift cuts off the fraction.
    EXPECT_EQ(greyOfRgb(1, 0, 0), 0);
    EXPECT_EQ(greyOfRgb(0, 0xFFFF, 0), (151u * 0xFFFF) >> 8);
}

}  // namespace
}  // namespace JQ
