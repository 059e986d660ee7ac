/*
 * Checks the arithmetic behind the colour transforms, from matrix inversion through matrix and
 * curve profiles to lut profiles and the L*a*b* encodings. Most tests build a profile with known
 * numbers, load it from memory and compare both directions with values worked out from the same
 * numbers. Luts with one constant output isolate scaling and rounding from interpolation, which
 * has its own test with a linear grid. Expected values often repeat the 16-bit rounding of the
 * writer, so that tight tolerances can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/color/icc/icc_profile.h"
#include "engine/color/icc/invert_matrix.h"
#include "tests/engine/color/icc/icc_test_profiles.h"

using namespace icc_test;
using JQ::IccProfile;

TEST(InvertMatrix, InvertsWithRowExchangesAndGivesTheDeterminant) {
    // Needs an exchange at the first column; inverse and determinant worked by hand.
    double m[9] = {0, 2, 1, 1, 1, 0, 3, 0, 1};
    double det = 0;
    bool complete = false;
    ASSERT_TRUE(JQ::invertMatrix(m, 3, 3, 1e-6, &det, &complete));
    EXPECT_TRUE(complete);
    // Expanding along the first row gives 0 * 1 - 2 * (1 * 1 - 0 * 3) + 1 * (1 * 0 - 1 * 3) = -5.
    // A row exchange that is not counted would turn the sign.
    EXPECT_NEAR(det, -5.0, 1e-12);
    const double want[9] = {-0.2, 0.4, 0.2, 0.2, 0.6, -0.2, 0.6, -1.2, 0.4};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], want[i], 1e-12) << i;

    // Random 6 x 6 in a wider row stride: A times its inverse is the identity.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> d(-1, 1);
    double a[6][8], inv[6][8];
    for (auto& row : a)
        for (double& v : row) v = d(rng);
    // The inversion works in place, so a keeps the original for the product below.
    std::memcpy(inv, a, sizeof a);
    // The second argument is the distance between rows in doubles, the third the size of the
    // matrix: 6 columns are used out of 8.
    ASSERT_TRUE(JQ::invertMatrix(&inv[0][0], 8, 6, 1e-9, &det, &complete));
    ASSERT_TRUE(complete);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            double s = 0;
            for (int k = 0; k < 6; ++k) s += a[r][k] * inv[k][c];
            EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-9);
        }
}

TEST(InvertMatrix, RefusesBadArgumentsAndStopsAtASingularPivot) {
    double m[4] = {1, 2, 3, 4};
    EXPECT_FALSE(JQ::invertMatrix(m, 2, 1, 1e-6, nullptr));
    // The array holds four doubles, so a size of 501 has to be refused before the matrix is
    // touched.
    EXPECT_FALSE(JQ::invertMatrix(m, 2, 501, 1e-6, nullptr));
    EXPECT_FALSE(JQ::invertMatrix(m, 2, 2, -1.0, nullptr));
    // The second row is twice the first, so a pivot vanishes during elimination.
    double singular[9] = {1, 2, 3, 2, 4, 6, 1, 1, 1};
    bool complete = true;
    // A singular matrix still returns true, as the arguments were valid; complete alone tells that
    // there is no inverse. It starts as true so that the call has to clear it.
    EXPECT_TRUE(JQ::invertMatrix(singular, 3, 3, 1e-6, nullptr, &complete));
    EXPECT_FALSE(complete);
}

TEST(IccMatrixTransform, MatrixAndCurvesBothWays) {
    IccProfile p;
    ASSERT_TRUE(loadBytes(p, monitorProfile()));
    ASSERT_TRUE(p.inverseColorantsValid);
    double x, y, z;
    // White is the sum of the colorants (within their s15Fixed16 rounding).
    ASSERT_TRUE(p.transform16(65535, 65535, 65535, &x, &y, &z));
    EXPECT_NEAR(x, kRed[0] + kGreen[0] + kBlue[0], 1e-4);
    EXPECT_NEAR(y, kRed[1] + kGreen[1] + kBlue[1], 1e-4);
    // Green alone: its one-entry gamma 0x0233 / 256.
    ASSERT_TRUE(p.transform16(0, 32768, 0, &x, &y, &z));
    // Red and blue are 0 and add nothing, so Y is the green curve's value times green's own Y.
    EXPECT_NEAR(y, std::pow(32768 / 65535.0, 2.19921875) * kGreen[1], 1e-4);
    // Back: truncating; round trips land within a few units.
    // (The inverse of a 256-entry gamma table is coarse in the shadows: mid tones here.)
    for (const auto& rgb : {std::array<uint16_t, 3>{65535, 65535, 65535},
                            {20000, 40000, 30000},
                            {0, 0, 0},
                            {30000, 0, 65535}}) {
        ASSERT_TRUE(p.transform16(rgb[0], rgb[1], rgb[2], &x, &y, &z));
        uint16_t r, g, b;
        ASSERT_TRUE(p.xyzToRgb(x, y, z, &r, &g, &b));
        // The tolerances follow how each curve is stored: 256 entries for red, a plain gamma
        // without a table for green, 1024 entries for blue.
        EXPECT_NEAR(r, rgb[0], 400);
        EXPECT_NEAR(g, rgb[1], 40);
        EXPECT_NEAR(b, rgb[2], 200);
    }
    // A colour outside the gamut: negative linear values give 0.
    uint16_t r, g, b;
    ASSERT_TRUE(p.xyzToRgb(0.0, 0.5, 0.0, &r, &g, &b));
    EXPECT_EQ(r, 0);
    EXPECT_GT(g, 0);
    EXPECT_EQ(b, 0);
    // The CMYK transforms belong to the other colour space.
    EXPECT_FALSE(p.cmykToXyz(0, 0, 0, 0, &x, &y, &z));
}

TEST(IccMatrixTransform, OneEntryGammaGoesBackAsItsInversePower) {
    IccProfile p;
    // Unit colorants make X, Y and Z equal to the linear red, green and blue, so each curve can be
    // seen alone. There is no bTRC on purpose.
    ASSERT_TRUE(loadBytes(p, profile({}, {{"rXYZ", xyzTag(1, 0, 0)},
                                          {"gXYZ", xyzTag(0, 1, 0)},
                                          {"bXYZ", xyzTag(0, 0, 1)},
                                          {"rTRC", curveTag({0x0200})},
                                          {"gTRC", curveTag({0x0100})}})));
    double x, y, z;
    ASSERT_TRUE(p.transform16(32768, 32768, 32768, &x, &y, &z));
    EXPECT_NEAR(x, std::pow(32768 / 65535.0, 2.0), 1e-9);
    EXPECT_NEAR(y, 32768 / 65535.0, 1e-9);
    EXPECT_NEAR(z, 32768 / 65535.0, 1e-9) << "a channel without a curve stays as it is";
    uint16_t r, g, b;
    ASSERT_TRUE(p.xyzToRgb(0.25, 0.0, 0.0, &r, &g, &b));
    // 0.5 * 65535 is 32767.5, which the cast cuts to 32767; rounding would give 32768 and fail.
    EXPECT_EQ(r, uint16_t(std::sqrt(0.25) * 65535.0));
    EXPECT_EQ(g, 0);
}

TEST(IccMatrixTransform, SingularOrMissingColorantsGiveFalse) {
    IccProfile p;
    // Green is exactly twice red, and these values are stored without rounding, so the matrix is
    // truly singular. The forward direction needs no inverse and still works.
    ASSERT_TRUE(loadBytes(p, profile({}, {{"rXYZ", xyzTag(0.5, 0.25, 0.0)},
                                          {"gXYZ", xyzTag(1.0, 0.5, 0.0)},
                                          {"bXYZ", xyzTag(0.125, 0.125, 0.75)}})));
    EXPECT_FALSE(p.inverseColorantsValid);
    double x, y, z;
    uint16_t r, g, b;
    EXPECT_TRUE(p.transform16(100, 200, 300, &x, &y, &z));
    EXPECT_FALSE(p.xyzToRgb(0.3, 0.3, 0.3, &r, &g, &b));
    // With two colorants missing even the forward direction is refused. p is loaded again here, so
    // colorants of the earlier profile must not linger.
    ASSERT_TRUE(loadBytes(p, profile({}, {{"rXYZ", xyzTag(0.4, 0.2, 0.0)}})));
    EXPECT_FALSE(p.transform16(100, 200, 300, &x, &y, &z));
    EXPECT_FALSE(p.xyzToRgb(0.3, 0.3, 0.3, &r, &g, &b));
}

namespace {

// A one-point-per-corner lut (grid 2) with one constant CLUT, to check the scalings exactly.
Bytes constantLut(int inputs, int outputs, std::vector<double> values, int bits = 16) {
    // The curves stay at their identity defaults, so each input gives the stored constants. values
    // needs no more elements than outputs, and it is captured by value because the function
    // outlives the argument.
    LutSpec s{.bits = bits, .inputs = inputs, .outputs = outputs, .grid = 2};
    s.clut = [values](const double*, double* out) {
        for (size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    };
    return lutTag(s);
}

}  // namespace

TEST(IccLutTransform, XyzConnectionSpaceScalesRgbLutsOnly) {
    const Header scanner{.deviceClass = "prtr", .colorSpace = "RGB ", .connectionSpace = "XYZ "};
    IccProfile p;
    ASSERT_TRUE(loadBytes(p,
                          profile(scanner, {{"A2B0", constantLut(3, 3, {0.25, 0.5, 0.125})},
                                            {"B2A0", constantLut(3, 3, {0.5, 0.5, 0.5})}}),
                          0));
    double x, y, z;
    ASSERT_TRUE(p.transform16(1, 2, 3, &x, &y, &z));
    // 0.5 is stored as 32768, since 32767.5 rounds up. The expected value repeats that rounding
    // and then the 1.99997 scale of the RGB path, giving about 1.0.
    EXPECT_NEAR(y, 1.99997 * std::lround(0.5 * 65535) / 65535.0, 1e-12);
    uint16_t r, g, b;
    ASSERT_TRUE(p.xyzToRgb(0.5, 0.5, 0.5, &r, &g, &b));
    EXPECT_EQ(r, uint16_t(std::lround(0.5 * 65535) / 65535.0 * 65535.0)) << "truncated";

    const Header printer{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "XYZ "};
    ASSERT_TRUE(loadBytes(p,
                          profile(printer, {{"A2B0", constantLut(4, 3, {0.25, 0.5, 0.125})},
                                            {"B2A0", constantLut(3, 4, {0.2, 0.4, 0.6, 0.8})}}),
                          0));
    // The same connection space and the same constants as above, but the CMYK path takes the lut's
    // 0 .. 1 values as they are.
    ASSERT_TRUE(p.cmykToXyz(1, 2, 3, 4, &x, &y, &z));
    EXPECT_NEAR(y, std::lround(0.5 * 65535) / 65535.0, 1e-12) << "unscaled";
    uint16_t c, m, yy, k;
    ASSERT_TRUE(p.xyzToCmyk(0.5, 0.5, 0.5, &c, &m, &yy, &k));
    // 0.2 is stored as 13107: rounding gives it back, where truncation of 13107/65535 * 65535
    // could give 13106.
    EXPECT_EQ(c, 13107);
    // 0.8 * 65535 is exactly 52428.
    EXPECT_EQ(k, 52428);
}

TEST(IccLutTransform, AbsoluteIntentScalesByMediaWhiteOnlyWhenThereIsOne) {
    const Header printer{.deviceClass = "prtr",
                         .colorSpace = "CMYK",
                         .connectionSpace = "XYZ ",
                         .illuminant = {0.9642, 1.0, 0.8249}};
    // Intent 3 has no tags of its own and reads the relative pair, hence A2B1 and B2A1.
    const Tag luts[] = {{"A2B1", constantLut(4, 3, {0.4, 0.5, 0.3})},
                        {"B2A1", constantLut(3, 4, {0.2, 0.4, 0.6, 0.8})}};
    IccProfile withWhite, withoutWhite;
    ASSERT_TRUE(loadBytes(
        withWhite, profile(printer, {luts[0], luts[1], {"wtpt", xyzTag(0.9, 0.8, 0.7)}}), 3));
    ASSERT_TRUE(loadBytes(withoutWhite, profile(printer, {luts[0], luts[1]}), 3));
    double x, y, z, x0, y0, z0;
    ASSERT_TRUE(withWhite.cmykToXyz(0, 0, 0, 0, &x, &y, &z));
    ASSERT_TRUE(withoutWhite.cmykToXyz(0, 0, 0, 0, &x0, &y0, &z0));
    EXPECT_NEAR(y0, std::lround(0.5 * 65535) / 65535.0, 1e-12);
    // The factor is media white over illuminant: X goes from 0.4 to about 0.4 * 0.9 / 0.9642 =
    // 0.373. The loaded values are used instead of the literals, because they carry the rounding
    // of the file.
    EXPECT_NEAR(x, x0 * withWhite.mediaWhite.x / withWhite.illuminant.x, 1e-12);
    // This line uses the literal 0.8 over an illuminant Y of 1, so its tolerance has to cover the
    // rounding of wtpt.
    EXPECT_NEAR(y, y0 * 0.8, 1e-4);
    EXPECT_NEAR(z, z0 * withWhite.mediaWhite.z / withWhite.illuminant.z, 1e-12);
}

TEST(IccLutTransform, OneOutputLutSkipsItsOutputCurveAndFourInputsAlwaysApplyThem) {
    LutSpec s{
        .bits = 16, .inputs = 3, .outputs = 1, .grid = 2, .inputEntries = 2, .outputEntries = 2};
    s.clut = [](const double*, double* out) { out[0] = 0.25; };
    // An inverting curve makes the difference visible: 0.25 stays 0.25 if it is skipped and
    // becomes 0.75 if it is applied.
    s.outputCurve = [](int, double v) { return 1.0 - v; };
    JQ::IccLut lut;
    const Bytes bytes = profile({.deviceClass = "scnr"}, {{"gamt", lutTag(s)}});
    IccProfile p;
    ASSERT_TRUE(loadBytes(p, bytes));
    ASSERT_TRUE(p.flags.gamut);
    std::array<double, JQ::IccLut::kMaxChannels> out{};
    const double in3[3] = {0.1, 0.2, 0.3};
    ASSERT_TRUE(p.gamut.evaluate3(in3, out));
    EXPECT_NEAR(out[0], std::lround(0.25 * 65535) / 65535.0, 1e-12);
    const double in4[4] = {0, 0, 0, 0};
    EXPECT_FALSE(p.gamut.evaluate4(in4, out)) << "three inputs";

    // The gamt tag serves as a carrier: it loads with 4 inputs and 3 outputs even for an RGB
    // scanner, where an A2B0 of the wrong shape would be dropped.
    s.inputs = 4;
    s.outputs = 3;
    s.clut = [](const double*, double* out3) { out3[0] = out3[1] = out3[2] = 0.25; };
    ASSERT_TRUE(loadBytes(p, profile({.deviceClass = "scnr"}, {{"gamt", lutTag(s)}})));
    ASSERT_TRUE(p.gamut.evaluate4(in4, out));
    EXPECT_NEAR(out[0], 1.0 - std::lround(0.25 * 65535) / 65535.0, 1e-9);
}

TEST(IccLutTransform, InterpolatesTheGridMultilinearly) {
    // A CLUT linear in its inputs is reproduced exactly between grid points.
    LutSpec s{
        .bits = 16, .inputs = 4, .outputs = 3, .grid = 3, .inputEntries = 2, .outputEntries = 2};
    // The results stay between 0 and 0.9, so the writer's clamp to 0 .. 1 can't bend the linear
    // function.
    s.clut = [](const double* in, double* out) {
        out[0] = 0.1 + 0.2 * in[0] + 0.3 * in[3];
        out[1] = 0.5 * in[1] + 0.25 * in[2];
        out[2] = 0.9 - 0.4 * in[2];
    };
    const Header printer{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "XYZ "};
    IccProfile p;
    ASSERT_TRUE(loadBytes(p, profile(printer, {{"A2B0", lutTag(s)}}), 0));
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const uint16_t v[4] = {uint16_t(rng()), uint16_t(rng()), uint16_t(rng()), uint16_t(rng())};
        double x, y, z;
        ASSERT_TRUE(p.cmykToXyz(v[0], v[1], v[2], v[3], &x, &y, &z));
        const double f[4] = {v[0] / 65535.0, v[1] / 65535.0, v[2] / 65535.0, v[3] / 65535.0};
        // 2e-5 leaves room for the grid values' 16-bit rounding, at most half of 1/65535, or
        // 7.6e-6.
        EXPECT_NEAR(x, 0.1 + 0.2 * f[0] + 0.3 * f[3], 2e-5);
        EXPECT_NEAR(y, 0.5 * f[1] + 0.25 * f[2], 2e-5);
        EXPECT_NEAR(z, 0.9 - 0.4 * f[2], 2e-5);
    }
}

TEST(IccLutTransform, LabHelpersFollowTheirEncodings) {
    // In 8 bits a* and b* are the value times 255 less 128: 128 / 255 gives 0, and 0 gives -128.
    const JQ::ColorVec3 lab8 = JQ::decodeLab(1.0, 128.0 / 255.0, 0.0, 8);
    EXPECT_NEAR(lab8.x, 100.0, 1e-12);
    EXPECT_NEAR(lab8.y, 0.0, 1e-12);
    EXPECT_NEAR(lab8.z, -128.0, 1e-12);
    const JQ::ColorVec3 lab16 = JQ::decodeLab(0.5, 1.0, 0.5, 16);
    // The top of the 16-bit range is 127.996 itself. The unrounded 65535 / 256 - 128 = 127.99609
    // would miss this tolerance.
    EXPECT_NEAR(lab16.y, 127.996, 1e-9);
    for (int bits : {8, 16}) {
        // The two encodings scale differently, so both calls must be given the same bits for the
        // values to come back.
        const JQ::ColorVec3 e = JQ::encodeLab({50.0, 20.0, -30.0}, bits);
        const JQ::ColorVec3 d = JQ::decodeLab(e.x, e.y, e.z, bits);
        EXPECT_NEAR(d.x, 50.0, 1e-9);
        EXPECT_NEAR(d.y, 20.0, 1e-6);
        EXPECT_NEAR(d.z, -30.0, 1e-6);
    }
}
