// The colour value: conversions as tables of hand-worked numbers, the stored 44 bytes against a
// tiny writer, and the guards for values a file may carry (huge hues, channels above 65535).
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/color_value.h"

namespace {

using JQ::ColorSpec;

using SpecBytes = paramstest::RecordBytes;

// The buffer is eight bytes longer than a record, so a save that writes too much shows in the
// position instead of running past the end. A byte that save skips stays 0xEE and fails the
// comparison, where a zero might pass.
std::vector<uint8_t> saved(const ColorSpec& c) {
    std::vector<uint8_t> out(ColorSpec::kStoredSize + 8, 0xEE);
    JQ::MemArc arc(out.data(), static_cast<int32_t>(out.size()));
    c.save(arc);
    EXPECT_EQ(arc.position, ColorSpec::kStoredSize);
    out.resize(ColorSpec::kStoredSize);
    return out;
}

ColorSpec hsv(float h, float s, float v) {
    ColorSpec c;
    c.setHue(h);
    c.setSaturation(s);
    c.setBrightness(v);
    return c;
}

TEST(ColorSpec, DefaultIsBlackRgbWithMarkers) {
    ColorSpec c;
    // Eleven fields of four bytes make the 44: the model, three RGB integers, three HSV floats and
    // four CMYK integers. A -1 marks a cached value that has not been worked out.
    const auto want = SpecBytes{}
                          .i32(0)
                          .i32(0)
                          .i32(0)
                          .i32(0)
                          .f32(-1)
                          .f32(-1)
                          .f32(-1)
                          .i32(-1)
                          .i32(-1)
                          .i32(-1)
                          .i32(-1)
                          .bytes;
    // The bytes are compared before the getters run, because reading HSV can fill the cached
    // fields that must still hold -1 here.
    EXPECT_EQ(saved(c), want);
    EXPECT_EQ(c.red(), 0);
    EXPECT_EQ(c.hue(), 0.0f);
    EXPECT_EQ(c.saturation(), 0.0f);
    EXPECT_EQ(c.brightness(), 0.0f);
    EXPECT_EQ(c.model, ColorSpec::modelRgb);
}

TEST(ColorSpec, RgbReadsAsHsv) {
    struct Case {
        int32_t r, g, b;
        float h, s, v;
        const char* why;
    };
    // In the last row the red rule gives 60 * (0 - 32768) / 65535, about -30, and adding 360 makes
    // it about 330. Grey has equal channels, so there is no spread to divide by, and hue and
    // saturation are 0.
    const Case cases[] = {
        {65535, 0, 0, 0, 100, 100, "red"},
        {0, 65535, 0, 120, 100, 100, "green"},
        {0, 0, 65535, 240, 100, 100, "blue"},
        {65535, 65535, 0, 60, 100, 100, "red and green tie: the red rule"},
        {32768, 32768, 32768, 0, 0, 32768.0f * 100.0f / 65535.0f, "grey"},
        {65535, 0, 32768, 360.0f - 60.0f * 32768.0f / 65535.0f, 100, 100,
         "negative red-rule hue gains a turn"},
    };
    for (const Case& c : cases) {
        ColorSpec s;
        s.setRGB(c.r, c.g, c.b);
        EXPECT_FLOAT_EQ(s.hue(), c.h) << c.why;
        EXPECT_FLOAT_EQ(s.saturation(), c.s) << c.why;
        EXPECT_FLOAT_EQ(s.brightness(), c.v) << c.why;
        EXPECT_EQ(s.model, ColorSpec::modelRgb) << c.why;
    }
}

TEST(ColorSpec, HsvReadsAsRgb) {
    // Rounds halves up, as the conversion must: 37 gives 24247.95, plus 0.5 and floored 24248.
    const auto grey = [](double v) { return int32_t(std::floor(65535.0 * v / 100.0 + 0.5)); };
    struct Case {
        float h, s, v;
        int32_t r, g, b;
        const char* why;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Hue 90 lies halfway through sector 1, so red has fallen to 32767.5 and rounds to 32768. The
    // huge hue is 360 times a power of two, which a float holds exactly, so its remainder is 0;
    // subtracting 360 in a loop would make no progress at that size. Likewise -1000080 is -2778
    // whole turns.
    const Case cases[] = {
        {0, 100, 100, 65535, 0, 0, "red"},
        {360, 100, 100, 65535, 0, 0, "a whole turn is red"},
        {-120, 100, 100, 0, 0, 65535, "minus a third of a turn is blue"},
        {30, 100, 100, 65535, 32768, 0, "sector 0: floor(32767.5 + 0.5)"},
        {90, 100, 100, 32768, 65535, 0, "sector 1"},
        {300, 100, 100, 65535, 0, 65535, "sector 5 start"},
        {120, 150, 100, 0, 65535, 0, "saturation 150 converts as 100"},
        {200, 0, 37, grey(37), grey(37), grey(37), "saturation 0: grey"},
        {200, 0, 73, grey(73), grey(73), grey(73), "saturation 0: another grey"},
        {45, 80, 0, 0, 0, 0, "brightness 0: black"},
        {240, 50, 100, 32768, 32768, 65535, "half saturated blue: floor(32767.5 + 0.5)"},
        {std::ldexp(360.0f, 80), 100, 100, 65535, 0, 0, "huge whole turns wrap at once"},
        {1020, 100, 100, 65535, 0, 65535, "two turns and 300"},
        {-1000080, 100, 100, 65535, 0, 0, "many negative turns"},
        {nan, 100, 100, 65535, 0, 0, "a hue that is no number counts as 0"},
        {inf, 100, 100, 65535, 0, 0, "an infinite hue counts as 0"},
        {0, nan, 100, 65535, 65535, 65535, "saturation that is no number counts as 0"},
    };
    for (const Case& c : cases) {
        ColorSpec s = hsv(c.h, c.s, c.v);
        EXPECT_EQ(s.red(), c.r) << c.why;
        EXPECT_EQ(s.green(), c.g) << c.why;
        EXPECT_EQ(s.blue(), c.b) << c.why;
        // The getters keep what was set; only the conversion wraps and clamps.
        if (!std::isnan(c.h)) {
            // Not-a-number never equals itself, so this check would fail for that row even if the
            // getter returned exactly what was set.
            EXPECT_EQ(s.hue(), c.h) << c.why;
        }
        EXPECT_EQ(s.model, ColorSpec::modelHsv) << c.why;
    }
    EXPECT_EQ(hsv(120, 150, 100).saturation(), 150.0f);
}

// Records the converters' arguments and answers with a fixed colour, so the test knows what
// the record asked for without tables.
struct FakeConverters {
    // The converters are plain function pointers without an object, so their log has to be static.
    // Only one instance may live at a time: a second would clear the first one's log and remove
    // the converters when it ends.
    static inline std::vector<int> calls;
    static void toRgb(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                      uint16_t& b) {
        calls.insert(calls.end(), {c, m, y, k});
        // Blue is the largest answer and red the smallest, so the hue follows the blue rule: 240 +
        // 60 * (1000 - 2000) / 64535, about 239.07.
        r = 1000;
        g = 2000;
        b = 65535;
    }
    static void toCmyk(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                       uint16_t& k) {
        calls.insert(calls.end(), {r, g, b});
        c = 11;
        m = 22;
        y = 33;
        k = 44;
    }
    FakeConverters() {
        calls.clear();
        JQ::setColorConverters(&toRgb, &toCmyk);
    }
    // The converters are global state, so they are removed on every way out of the test and cannot
    // leak into the next one.
    ~FakeConverters() { JQ::setColorConverters(nullptr, nullptr); }
};

TEST(ColorSpec, CmykGoesThroughTheConverters) {
    FakeConverters fake;
    ColorSpec c;
    // One ink lies above the range and one below. Passed on unclamped, they would wrap in the
    // 16-bit parameters: 70000 to 4464 and -5 to 65531.
    c.setCMYK(70000, -5, 3, 4);
    // A default colour has red 0, so -1 shows that setCMYK marked RGB as unknown and left the
    // conversion to the first read.
    EXPECT_EQ(c.redValue, -1);
    // Reading the hue fills RGB on the way; values outside 0..65535 reach no lookup.
    EXPECT_FLOAT_EQ(c.hue(), 240.0f - 60.0f * 1000.0f / 64535.0f);
    EXPECT_EQ(fake.calls, (std::vector<int>{65535, 0, 3, 4}));
    EXPECT_EQ(c.redValue, 1000);
    EXPECT_EQ(c.blue(), 65535);
    EXPECT_EQ(c.cyanValue, 70000) << "the stored ink stays as set";
    EXPECT_EQ(c.model, ColorSpec::modelCmyk);

    fake.calls.clear();
    c.setRGB(70000, 5, 6);
    EXPECT_EQ(c.cyan(), 11);
    EXPECT_EQ(fake.calls, (std::vector<int>{65535, 5, 6}));
    EXPECT_EQ(c.black(), 44);
    // Two reads, cyan and black, log three arguments each.
    EXPECT_EQ(fake.calls.size(), 6u) << "no validity flag: every read recomputes";

    // From HSV the CMYK read goes through the RGB rule and leaves RGB in the fields.
    fake.calls.clear();
    ColorSpec h = hsv(240, 100, 100);
    EXPECT_EQ(h.magenta(), 22);
    // The log holds this one conversion only, so building the colour from HSV asked the converters
    // for nothing.
    EXPECT_EQ(fake.calls, (std::vector<int>{0, 0, 65535}));
    EXPECT_EQ(h.blueValue, 65535);
}

TEST(ColorSpec, OneComponentSettersKeepTheColour) {
    ColorSpec c = hsv(120, 100, 100);
    c.setRed(65535);  // green and blue come from HSV first
    EXPECT_EQ(c.model, ColorSpec::modelRgb);
    EXPECT_EQ(c.green(), 65535);
    EXPECT_EQ(c.blue(), 0);
    EXPECT_EQ(c.hueValue, 120.0f) << "HSV cache untouched until the next HSV read";
    // Red joined the green that came from HSV, giving 65535, 65535, 0, which is yellow at 60
    // degrees.
    EXPECT_FLOAT_EQ(c.hue(), 60.0f);

    ColorSpec r;
    r.setRGB(0, 0, 65535);
    r.setSaturation(0);  // hue and brightness come from RGB first
    EXPECT_EQ(r.hueValue, 240.0f);
    // Blue at full brightness without saturation is white, so red reads 65535 although it was set
    // to 0.
    EXPECT_EQ(r.red(), 65535);
    EXPECT_EQ(r.cyanValue, -1) << "CMYK markers stay";
}

TEST(ColorSpec, EqualsComparesTheAuthoritativeModelOnly) {
    ColorSpec a, b;
    a.setRGB(1, 2, 3);
    b.setRGB(1, 2, 3);
    // Written straight to the field, so the model stays RGB and only the cache differs between the
    // two.
    b.hueValue = 77;  // a stale cache
    EXPECT_TRUE(a.equals(b));
    b.setBlue(4);
    EXPECT_FALSE(a.equals(b));
    ColorSpec h = hsv(0, 100, 100), red;
    red.setRGB(65535, 0, 0);
    EXPECT_FALSE(h.equals(red)) << "same colour, another model";
}

TEST(ColorSpec, StoredBytesFollowTheLayoutAndReadBack) {
    ColorSpec c = hsv(-120, 150, 42.5f);
    // Direct writes bypass the setters, so HSV stays the model while the caches hold values that
    // do not match it. The 70000 must reach the bytes unclamped.
    c.redValue = 70000;
    c.cyanValue = 12;
    const auto want = SpecBytes{}
                          .i32(1)
                          .i32(70000)
                          .i32(-1)
                          .i32(-1)
                          .f32(-120)
                          .f32(150)
                          .f32(42.5f)
                          .i32(12)
                          .i32(-1)
                          .i32(-1)
                          .i32(-1)
                          .bytes;
    ColorSpec fromRgbMarkers;
    fromRgbMarkers.setRGB(5, 6, 7);
    // Sets the other caches to the expected markers, whatever the setters in hsv left there.
    c.greenValue = c.blueValue = -1;
    c.magentaValue = c.yellowValue = c.blackValue = -1;
    ASSERT_EQ(saved(c), want);

    ColorSpec back;
    JQ::MemArc in(want.data(), static_cast<int32_t>(want.size()));
    back.load(in);
    // Hue -120 and saturation 150 must survive too: loading neither wraps nor clamps.
    EXPECT_EQ(saved(back), want) << "markers and caches read back unchanged";
    EXPECT_TRUE(back.equals(c));

    // A short record throws the library's malformed-input error and changes nothing.
    ColorSpec kept;
    kept.setRGB(9, 8, 7);
    // Ten whole fields fit into 43 bytes and only the eleventh fails. A load that stored each
    // field as it read it would leave the object half changed.
    JQ::MemArc shortArc(want.data(), 43);
    try {
        kept.load(shortArc);
        FAIL() << "a 43-byte record must not load";
    } catch (JQ::Err e) {
        EXPECT_EQ(e, JQ::errMalformed);
    }
    EXPECT_EQ(kept.red(), 9);
    // The record carries hue -120 and red 70000, so the old 9 and -1 prove that nothing was taken
    // over.
    EXPECT_EQ(kept.hueValue, -1.0f);
}

}  // namespace
