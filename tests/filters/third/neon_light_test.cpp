// The neon light: its tone values, the record and colours, and whole runs against a reference
// written from the formulas (five-pixel brightness, band fades) on a speckled, selected picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/third/commands/cfilter_neon_light.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;
using paintertest::Rgb16;

namespace {

// In a uniform picture the average over a pixel and its neighbours is the grey itself, so one
// expected colour holds for all pixels, edges included.
PainterScene neonUniform(uint16_t grey) {
    PainterScene s(6, 5);
    for (auto& c : s.colour) c = {grey, grey, grey};
    return s;
}

CFilterNeonLight::Record neonRecord(int32_t position, int32_t width, JQ::FColor16 neon,
                                    JQ::FColor16 ground) {
    // The three numbers are set first and the colours after them, index 0 being the neon colour
    // and index 1 the ground.
    CFilterNeonLight::Record r{{CFilterNeonLight::kTag, position, width}};
    CFilterNeonLight::setColourOf(r, 0, neon);
    CFilterNeonLight::setColourOf(r, 1, ground);
    return r;
}

// The colour the formulas give at brightness b, in double precision.
Rgb16 neonReference(int32_t b, int32_t position, int32_t width, std::array<int32_t, 3> neon,
                    std::array<int32_t, 3> ground) {
    // Position and width are percentages of 65535, cut to integers. Position 50 and width 20 give
    // centre 32767 and half 6553, so the band runs from 26214 to 39320.
    const int32_t centre = position * 65535 / 100;
    const int32_t half = width * 65535 / 200;
    const int32_t low = std::max(centre - half, 0);
    const int32_t high = std::min(centre + half, 65535);
    double f = 1;
    auto towards = ground;
    // f is the share of the pure colour and the rest is the mixed colour. Outside the band the
    // ground colour is full at black and white and fades out towards the band's edge. Neither
    // division can meet a zero: with low = 0 no brightness lies below it, and with high = 65535
    // none lies above.
    if (b < low) {
        f = 1 - double(b) / low;
    } else if (b > high) {
        f = 1 - double(65535 - b) / (65535 - high);
    } else {
        towards = neon;
        // Inside the band the neon colour is full at the centre and fades to nothing at either
        // edge, so both sides of an edge meet in the same mixed colour and the tone has no jump
        // there.
        if (b > centre) f = high == centre ? 1 : 1 - double(b - centre) / (high - centre);
        if (b < centre) f = low == centre ? 1 : 1 - double(centre - b) / (centre - low);
    }
    Rgb16 out{};
    for (size_t c = 0; c < 3; ++c) {
        // The mixed colour is the average of neon, ground and white, so even two black colours
        // give 65535 / 3 = 21845.
        const int32_t mix = (neon[c] + ground[c] + 65535) / 3;
        out[c] = uint16_t(std::trunc((1 - f) * mix + f * towards[c]));
    }
    return out;
}

}  // namespace

TEST(NeonLight, GivenValues) {
    const JQ::FColor16 green(0, 65535, 0, 0xFFFF), black(0, 0, 0, 0xFFFF);
    // The last case sits exactly on the lower edge, 32767 - 6553 = 26214, where f is 0. Its neon
    // and ground are both black, so the result shows the white third of the mixed colour alone.
    struct Case {
        uint16_t grey;
        JQ::FColor16 neon;
        Rgb16 want;
        const char* why;
    } cases[] = {
        {32767, green, {0, 65535, 0}, "the position's brightness takes the neon colour"},
        {0, green, {0, 0, 0}, "black takes the ground colour"},
        {65535, green, {0, 0, 0}, "white takes the ground colour"},
        {26214, black, {21845, 21845, 21845}, "the band's edge is the mixed colour"},
    };
    for (const Case& c : cases) {
        auto engine = CFilterNeonLight::apply(neonRecord(50, 20, c.neon, black));
        ASSERT_TRUE(engine);
        const PainterScene out = neonUniform(c.grey).run(*engine);
        EXPECT_EQ(out.rgb(2, 2), c.want) << c.why;
        // The corner has neighbours outside the picture. If those counted as black, its average
        // would drop and its colour would differ from the inner pixel's.
        EXPECT_EQ(out.rgb(0, 0), c.want) << c.why << " (corner)";
    }
}

TEST(NeonLight, PositionAndWidthOutsideTheirRangeAreHeld) {
    const JQ::FColor16 red(65535, 0, 0, 0xFFFF), blue(0, 0, 65535, 0xFFFF);
    // Position 100 with width 0 shrinks the band to the single brightness 65535. The three greys
    // then give the pure ground colour, a fade between ground and mixed colour, and the pure neon
    // colour.
    for (const uint16_t grey : {0, 20000, 65535}) {
        auto held = CFilterNeonLight::apply(neonRecord(100, 0, red, blue));
        auto wild = CFilterNeonLight::apply(neonRecord(250, -40, red, blue));
        ASSERT_TRUE(held && wild);
        EXPECT_EQ(neonUniform(grey).run(*wild).colour, neonUniform(grey).run(*held).colour);
    }
    // -5 is held at 0 and 300 at 100, so half is 32767. The lower edge would be -32767 and is held
    // at 0, while the upper one is 32767.
    const NeonLightTones tones = NeonLightTones::make(-5, 300, {1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(tones.centre, 0);
    EXPECT_EQ(tones.low, 0);
    EXPECT_EQ(tones.high, 32767);
}

TEST(NeonLight, RunMatchesTheFormulasUnderSelectionAndTransparency) {
    PainterScene scene = PainterScene::random(37, 29, 11, 6);
    scene.selectCells(5);
    const std::array<int32_t, 3> neon{64000, 9000, 30000}, ground{1000, 40000, 22000};
    // The fourth words, 0x1234 and 0, are deliberately not opaque. The reference knows only three
    // channels, so the run matches it only if these words have no effect.
    auto engine = CFilterNeonLight::apply(neonRecord(
        35, 30, JQ::FColor16(64000, 9000, 30000, 0x1234), JQ::FColor16(1000, 40000, 22000, 0)));
    ASSERT_TRUE(engine);
    const PainterScene out = scene.run(*engine);
    int32_t checked = 0, off = 0;
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x) {
            EXPECT_EQ(out.alpha(x, y), scene.alpha(x, y));
            if (!scene.selected(x, y)) {
                // Under a transparent pixel the stored colour is not compared, only its opacity
                // above.
                if (scene.alpha(x, y)) {
                    EXPECT_EQ(out.rgb(x, y), scene.rgb(x, y));
                }
                continue;
            }
            if (scene.alpha(x, y) == 0) continue;
            // The pixel and its four neighbours, clamped into the picture, opaque ones only.
            const int32_t at[5][2] = {{x, y}, {x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
            int64_t sum = 0;
            int32_t n = 0;
            for (const auto& p : at) {
                // Clamping makes a border pixel stand in for its missing neighbours, so it counts
                // more than once: at the corner three of the five points are the corner itself.
                // The points are read from the input scene whether selected or not.
                const int32_t px = std::clamp(p[0], 0, scene.width - 1);
                const int32_t py = std::clamp(p[1], 0, scene.height - 1);
                if (scene.alpha(px, py) == 0) continue;
                sum += paintertest::lumaOf(scene.rgb(px, py));
                ++n;
            }
            const Rgb16 want = neonReference(n ? int32_t(sum / n) : 0, 35, 30, neon, ground);
            ++checked;
            // A difference of 1 in a channel is accepted as rounding. The break counts a pixel
            // once even if several of its channels are off.
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int32_t(out.rgb(x, y)[c]) - want[c]) > 1) {
                    ++off;
                    break;
                }
        }
    EXPECT_GT(checked, 300);
    // Up to one pixel in a hundred may miss the tolerance, for example 3 of 300.
    EXPECT_LE(off * 100, checked) << off << " of " << checked;
}

TEST(NeonLight, RecordAndColours) {
    CFilterNeonLight command;
    CFilterBase& run = command;
    // Three 32-bit numbers and two colours of four 16-bit words make 12 + 16 = 28 bytes. Both a
    // shorter and a longer blob are refused below.
    EXPECT_EQ(run.paramSize(), 28);
    EXPECT_EQ(run.macroId(), 583);
    std::array<uint8_t, 28> blob{};
    EXPECT_FALSE(run.loadParams(blob.data(), 24));
    EXPECT_FALSE(run.loadParams(blob.data(), 32));
    // Only the first two colours reach the record; the 9s of the third appear nowhere in the saved
    // bytes.
    command.setColors(JQ::FColor16(1, 2, 3, 4), JQ::FColor16(5, 6, 7, 8), JQ::FColor16(9, 9, 9, 9));
    ASSERT_TRUE(run.saveParams(blob.data(), 28));
    // Tag 3840 = 0x0F00, position 50, width 20, then the words 1 2 3 4 and 5 6 7 8.
    const std::array<uint8_t, 28> want{0x00, 0x0F, 0, 0, 50, 0, 0, 0, 20, 0, 0, 0, 1, 0,
                                       2,    0,    3, 0, 4,  0, 5, 0, 6,  0, 7, 0, 8, 0};
    EXPECT_EQ(blob, want);
    // setColors changed the static record, which is why an engine built from it carries the new
    // colours.
    auto engine = CFilterNeonLight::apply(CFilterNeonLight::staticRecord());
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->neonColor, (NeonLightTones::Rgb{1, 2, 3}));
    EXPECT_EQ(engine->groundColor, (NeonLightTones::Rgb{5, 6, 7}));
    EXPECT_EQ(engine->displayName(), std::string("ﾈｵﾝﾗｲﾄ"));
    // The static record outlives this test, so it is put back to its defaults; otherwise the
    // colours set above would leak into later tests in the same process.
    CFilterNeonLight::staticRecord() = CFilterNeonLight::defaultRecord();
    EXPECT_FALSE(CFilterNeonLight::apply(CFilterNeonLight::Record{{3841, 50, 20}}));
}
