/*
 * Checks how colour values are made from samples, how the primaries of a model are listed, and how
 * values convert between grey, RGB and CMYK. The conversions go through two process-wide function
 * pointers, which the fixture points at simple arithmetic before each test and resets afterwards.
 * Expected colours can therefore be computed by hand from the inks.
 */
#include <gtest/gtest.h>

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {
namespace {

// A recognisable stand-in for the colour-matching lookups: each ink maps to a fixed
// fraction, so the RGB a value shows can be told from its inks.
void fakeCmykToRgb(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                   uint16_t& b) {
    // Cannot go below zero: full ink and full black leave 65535 - 32767 - 16383 = 16385.
    r = static_cast<uint16_t>(65535 - c / 2 - k / 4);
    g = static_cast<uint16_t>(65535 - m / 2 - k / 4);
    b = static_cast<uint16_t>(65535 - y / 2 - k / 4);
}
void fakeRgbToCmyk(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                   uint16_t& k) {
    c = static_cast<uint16_t>(65535 - r);
    m = static_cast<uint16_t>(65535 - g);
    y = static_cast<uint16_t>(65535 - b);
    // A fixed non-zero black shows that a value came through this function, and costs 7 / 4 = 1 on
    // the way back to RGB.
    k = 7;
}

class ColorValueModels : public ::testing::Test {
  protected:
    void SetUp() override { setColorConverters(fakeCmykToRgb, fakeRgbToCmyk); }
    // Runs even when an ASSERT ends a test early, so the fakes do not leak into other tests.
    void TearDown() override { setColorConverters(nullptr, nullptr); }
};

PixVec samples(std::initializer_list<uint16_t> values) {
    PixVec v;
    // Samples go in channel order, and their number is what the constructor sets against the
    // model.
    for (uint16_t s : values) v.add(s);
    return v;
}

TEST_F(ColorValueModels, ValueFromChannelsOfEachModel) {
    const FColorValue grey(samples({1234}), 1);
    EXPECT_EQ(grey.model, 1);
    EXPECT_EQ(grey.grey, 1234);
    EXPECT_EQ(grey.rgb, FColor16(1234, 1234, 1234, 0xFFFF));

    const FColorValue cmyk(samples({1000, 2000, 3000, 4000}), 3);
    EXPECT_EQ(cmyk.model, 3);
    EXPECT_EQ(cmyk.cmyk, FCmyk16(1000, 2000, 3000, 4000, 0xFFFF));
    // Black darkens all channels by 4000 / 4 = 1000, and each ink takes half its amount: red is
    // 65535 - 500 - 1000 = 64035.
    EXPECT_EQ(cmyk.rgb,
              FColor16(65535 - 500 - 1000, 65535 - 1000 - 1000, 65535 - 1500 - 1000, 0xFFFF));

    // Any other model with three channels: RGB and the first three inks take the samples.
    for (int32_t model : {2, 5, 7}) {
        // The samples are stored raw, without the converters: even for models 5 and 7 the RGB
        // fields hold 10, 20, 30, and the inks are not their complement.
        const FColorValue v(samples({10, 20, 30}), model);
        EXPECT_EQ(v.model, model);
        EXPECT_EQ(v.rgb, FColor16(10, 20, 30, 0xFFFF));
        EXPECT_EQ(v.cmyk, FCmyk16(10, 20, 30, 0, 0xFFFF));
    }

    // A count that does not fit the model leaves opaque black.
    const FColorValue mismatch(samples({10, 20}), 3);
    EXPECT_EQ(mismatch.rgb, FColor16(0, 0, 0, 0xFFFF));
    EXPECT_EQ(mismatch.cmyk, FCmyk16(0, 0, 0, 0, 0xFFFF));
}

TEST_F(ColorValueModels, PrimariesOfEachModel) {
    const FColorList grey(FColorList::Primaries{1});
    ASSERT_EQ(grey.size(), 1);
    EXPECT_EQ(grey.at(0).model, 1);
    // The single grey primary is black, grey 0, and not white.
    EXPECT_EQ(grey.at(0).grey, 0);
    EXPECT_EQ(grey.at(0).rgb, FColor16(0, 0, 0, 0xFFFF));

    const FColorList rgb(FColorList::Primaries{2});
    ASSERT_EQ(rgb.size(), 3);
    EXPECT_EQ(rgb.flag, 0);
    EXPECT_EQ(rgb.at(0).rgb, FColor16(0xFFFF, 0, 0, 0xFFFF));
    EXPECT_EQ(rgb.at(1).rgb, FColor16(0, 0xFFFF, 0, 0xFFFF));
    EXPECT_EQ(rgb.at(2).rgb, FColor16(0, 0, 0xFFFF, 0xFFFF));

    const FColorList inks(FColorList::Primaries{3});
    ASSERT_EQ(inks.size(), 4);
    EXPECT_EQ(inks.flag, 1);
    // Integer halves and quarters, 32767 and 16383, to match the truncating divisions in
    // fakeCmykToRgb exactly.
    const uint16_t full = 0xFFFF, half = 0xFFFF / 2, quarter = 0xFFFF / 4;
    const FColor16 shown[4] = {
        {static_cast<uint16_t>(65535 - half), 65535, 65535, 0xFFFF},
        {65535, static_cast<uint16_t>(65535 - half), 65535, 0xFFFF},
        {65535, 65535, static_cast<uint16_t>(65535 - half), 0xFFFF},
        {static_cast<uint16_t>(65535 - quarter), static_cast<uint16_t>(65535 - quarter),
         static_cast<uint16_t>(65535 - quarter), 0xFFFF},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(inks.at(i).model, 3) << i;
        // Primary i has ink i at full strength, so the loop index serves as both list position and
        // channel.
        EXPECT_EQ(inks.at(i).channels()[i], full) << i;
        EXPECT_EQ(inks.at(i).rgb, shown[i]) << i;
    }

    for (int32_t model : {0, 4, 5, 9})
        EXPECT_EQ(FColorList(FColorList::Primaries{model}).size(), 0);

    // Filling empties what the list held before.
    FColorList list(FColorList::Primaries{3});
    list.setPrimaries(1);
    EXPECT_EQ(list.size(), 1);
}

TEST_F(ColorValueModels, ConversionsThroughTheLookups) {
    FColorValue red(FColor16(65535, 0, 0, 0xFFFF));
    red.name.set("red");
    const FColorValue grey = FColorValue::converted(red, 1);
    EXPECT_EQ(grey.grey, 19455);
    EXPECT_EQ(grey.rgb, FColor16(19455, 19455, 19455, 0xFFFF));
    // Turning red into grey drops the name, while conversion to model 0 or to its own model 2
    // keeps it.
    EXPECT_TRUE(grey.name.empty());
    EXPECT_FALSE(FColorValue::converted(red, 0).name.empty());
    EXPECT_FALSE(FColorValue::converted(red, 2).name.empty());

    const FColorValue rgb = FColorValue::converted(FColorValue(uint16_t{1000}), 2);
    EXPECT_EQ(rgb.rgb, FColor16(1000, 1000, 1000, 0xFFFF));

    // To CMYK the RGB shows the printable colour: the inks' colour back through the lookups.
    const FColorValue printable = FColorValue::converted(red, 3);
    // Red becomes C = 0, M = 65535, Y = 65535, K = 7. Converting back gives red 65535 - 0 - 1 =
    // 65534 and green 65535 - 32767 - 1 = 32767, so the original RGB is not kept.
    EXPECT_EQ(printable.cmyk.cyan, 0);
    EXPECT_EQ(printable.cmyk.magenta, 65535);
    EXPECT_EQ(printable.cmyk.black, 7);
    EXPECT_EQ(printable.rgb.red, 65535 - 0 - 1);
    EXPECT_EQ(printable.rgb.green, 65535 - 32767 - 1);
}

}  // namespace
}  // namespace JQ
