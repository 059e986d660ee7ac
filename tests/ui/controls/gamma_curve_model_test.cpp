// The tone curves without a window: the curve list, the spline, level curves, export against the
// export formula evaluated here, import of an export, smoothing and the checks on outside data.
#include <cmath>

#include <gtest/gtest.h>

#include "ui/controls/gamma_curve_model.h"

namespace {

// The buffers below are sized by it, so it has to match channelCount(), which the CurveList test
// checks.
constexpr int kCurves = 10;

// Buffers owned by the caller, curve after curve: 256 table entries, one count and 20 point slots
// each. Point 1 of curve 3 is therefore points[3 * 20 + 1] = points[61].
struct Exported {
    std::vector<int32_t> tables = std::vector<int32_t>(kCurves * 256);
    std::vector<int32_t> counts = std::vector<int32_t>(kCurves);
    std::vector<CurvePoint> points = std::vector<CurvePoint>(kCurves * 20);
};

Exported exportAll(const GammaCurveModel& model) {
    Exported out;
    model.makeTables(out.tables, out.counts, out.points);
    return out;
}

// The export formula: piecewise-linear over X(i) = 256 i / (n - 1) of v(i) = 255 y(i) / (n - 1),
// then 257 T (65535 above 255).
std::vector<int32_t> referenceExport(const std::vector<CurvePoint>& working) {
    // One sample per plot column; n has to be at least 2, as n - 1 is a divisor below.
    const int n = int(working.size());
    std::vector<double> t(256, 0.0);
    for (int i = 1; i < n; ++i) {
        const double xa = 256.0 * (i - 1) / (n - 1), xb = 256.0 * i / (n - 1);
        // Samples are heights in plot units from 0 to n - 1, scaled here to 0..255: with n = 200 a
        // sample of 199 becomes 255.
        const double va = 255.0 * working[size_t(i - 1)].y / (n - 1),
                     vb = 255.0 * working[size_t(i)].y / (n - 1);
        // The whole-number bounds give each entry to one segment. With n = 200, segment 4 runs
        // from 3.86 to 5.15 and fills entries 3 and 4; entry 3 takes va unchanged, because the
        // offset counts from int(xa) and not from xa. With n = 300 some segments are narrower than
        // one entry and fill none.
        for (int j = int(xa); j < int(xb) && j < 256; ++j)
            t[size_t(j)] = va + (j - int(xa)) * (vb - va) / (xb - xa);
    }
    std::vector<int32_t> out(256);
    // 257 * 255 is exactly 65535, so larger values are capped there; the others are cut to whole
    // numbers, not rounded.
    for (int j = 0; j < 256; ++j)
        out[size_t(j)] = t[size_t(j)] > 255 ? 65535 : int32_t(257 * t[size_t(j)]);
    return out;
}

TEST(GammaCurveModel, CurveList) {
    EXPECT_EQ(GammaCurveModel::channelCount(), kCurves);
    EXPECT_EQ(GammaCurveModel::firstChannelOf(2), 0);
    EXPECT_EQ(GammaCurveModel::firstChannelOf(1), 4);
    EXPECT_EQ(GammaCurveModel::firstChannelOf(3), 5);
    EXPECT_EQ(GammaCurveModel::firstChannelOf(7), 0);
}

TEST(GammaCurveModel, FreshCurvesAreTheDiagonal) {
    GammaCurveModel model;
    model.build(256);
    // The spline may stray from the diagonal by one unit, so the comparison is not exact.
    for (int x = 0; x < 256; ++x) EXPECT_NEAR(model.curve(3).spline[size_t(x)].y, x, 1.0) << x;
    const Exported out = exportAll(model);
    for (int c = 0; c < kCurves; ++c) {
        EXPECT_EQ(out.counts[size_t(c)], 2);
        EXPECT_FLOAT_EQ(out.points[size_t(c * 20)].x, 0.0f);
        EXPECT_FLOAT_EQ(out.points[size_t(c * 20 + 1)].x, 255.0f);
        EXPECT_FLOAT_EQ(out.points[size_t(c * 20 + 1)].y, 255.0f);
        EXPECT_EQ(out.tables[size_t(c * 256)], 0);
        // The last sample lies at X = 256, one past the last entry, so entry 255 stays just short
        // of the top: an exact diagonal gives 65533.
        EXPECT_GT(out.tables[size_t(c * 256 + 255)], 65000);
    }
}

TEST(GammaCurveModel, SplinePassesThroughItsPoints) {
    GammaCurveModel model;
    model.build(256);
    ToneCurve& c = model.curve(0);
    c.pointCount = 4;
    c.points[0] = {0, 20};
    c.points[1] = {80, 150};
    c.points[2] = {170, 90};
    c.points[3] = {255, 240};
    // The points were written directly into the curve, so the spline is out of date until this
    // call.
    model.updateSpline(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(c.spline[size_t(c.points[size_t(i)].x)].y, c.points[size_t(i)].y, 1.5) << i;
    for (int x = 0; x < 256; ++x) EXPECT_EQ(c.spline[size_t(x)].x, float(x));
}

TEST(GammaCurveModel, LevelsFollowGammaAndRanges) {
    GammaCurveModel model;
    model.build(256);
    // After the curve come gamma in hundredths, input low and high, then output low and high.
    // Gamma 100 is a straight line and needs only two points.
    model.setLevels(0, 100, 0, 255, 0, 255);
    EXPECT_EQ(model.curve(0).pointCount, 2);
    for (int x = 0; x < 256; x += 17) EXPECT_NEAR(model.curve(0).working[size_t(x)].y, x, 0.01);

    // Gamma 200 means 2.0, so the exponent is 1/2: x = 60 gives 255 * sqrt(60 / 255), about 123.7.
    // A bent curve gets nine points.
    model.setLevels(1, 200, 0, 255, 0, 255);
    const ToneCurve& bent = model.curve(1);
    EXPECT_EQ(bent.pointCount, 9);
    for (int x = 0; x < 256; x += 5)
        EXPECT_NEAR(bent.level[size_t(x)].y, 255 * std::sqrt(x / 255.0), 0.01) << x;
    // Point 4 is the middle one of 0 to 8: 4 * 255 / 8 = 127.5, taken at the whole sample 127.
    EXPECT_NEAR(bent.points[4].x, 127, 0.01);

    // Input 50..150 onto output 20..220: flat before and after the input range.
    model.setLevels(2, 100, 50, 150, 20, 220);
    const ToneCurve& ranged = model.curve(2);
    EXPECT_FLOAT_EQ(ranged.level[10].y, 20.0f);
    // Halfway through the input range, so halfway up the output: 20 + 200 * 50 / 100 = 120.
    EXPECT_NEAR(ranged.level[100].y, 20 + 200 * 50 / 100.0, 0.01);
    EXPECT_FLOAT_EQ(ranged.level[200].y, 220.0f);

    // Input high below input low: output low before the input low, output high after it.
    model.setLevels(3, 100, 150, 50, 20, 220);
    EXPECT_FLOAT_EQ(model.curve(3).level[100].y, 20.0f);
    EXPECT_FLOAT_EQ(model.curve(3).level[200].y, 220.0f);
}

TEST(GammaCurveModel, ExportMatchesFormula) {
    // As many samples as table entries, fewer and more: with 200 a segment can cover two entries,
    // with 300 some cover none.
    for (int n : {256, 200, 300}) {
        GammaCurveModel model;
        model.build(n);
        model.setLevels(1, 170, 30, 220, 10, 250);
        // Output low above output high makes a falling curve. Curve 0 is left as built, so the
        // loop covers a diagonal, a rising and a falling curve.
        model.setLevels(6, 60, 0, 255, 255, 0);
        const Exported out = exportAll(model);
        for (int c : {0, 1, 6}) {
            const std::vector<int32_t> want = referenceExport(model.curve(c).working);
            for (int j = 0; j < 256; ++j)
                EXPECT_EQ(out.tables[size_t(c * 256 + j)], want[size_t(j)])
                    << n << " " << c << " " << j;
        }
    }
}

TEST(GammaCurveModel, ImportOfExportGivesSameTables) {
    GammaCurveModel model;
    model.build(256);
    model.setLevels(1, 150, 20, 240, 0, 255);
    model.setLevels(5, 100, 0, 255, 40, 200);
    const Exported first = exportAll(model);

    // The import reads tables on the 0..255 scale: the 8-bit values of the exported entries.
    std::vector<int32_t> bytes(first.tables.size());
    // The division cuts off: 65535 becomes 255, but 65533 becomes 254.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = first.tables[i] / 257;
    GammaCurveModel copy;
    copy.build(256);
    copy.setCurvesFromTables(bytes, first.counts, first.points);
    const Exported second = exportAll(copy);
    EXPECT_EQ(second.counts, first.counts);
    for (size_t i = 0; i < first.points.size(); ++i) {
        EXPECT_NEAR(second.points[i].x, first.points[i].x, 1e-3);
        EXPECT_NEAR(second.points[i].y, first.points[i].y, 1e-3);
    }
    // Only the 8-bit values can agree, because the import lost the finer part: 65533 came in as
    // 254 and goes out as 254 * 257 = 65278.
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(second.tables[i] / 257, bytes[i]) << i;
}

// The plot has fewer samples than a table has entries: an imported curve is exported as it came
// in (entries x 257, points as given) until it is edited; an edited one follows the formula.
TEST(GammaCurveModel, ImportedCurvesExportAsImportedUntilEdited) {
    GammaCurveModel model;
    model.build(131);
    Exported in;
    for (int c = 0; c < kCurves; ++c) {
        in.counts[size_t(c)] = 3;
        in.points[size_t(c * 20 + 1)] = {12.5f + float(c), 200.3f};
        in.points[size_t(c * 20 + 2)] = {255.0f, 254.9f};
        // A jagged table that differs from curve to curve and jumps between neighbours; passing it
        // through 131 samples would change it visibly, and so would mixing up two curves.
        for (int j = 0; j < 256; ++j)
            in.tables[size_t(c * 256 + j)] = (j * (c + 3) + (j * j) % 7) % 256;
    }
    model.setCurvesFromTables(in.tables, in.counts, in.points);
    const Exported out = exportAll(model);
    for (size_t i = 0; i < in.tables.size(); ++i) EXPECT_EQ(out.tables[i], in.tables[i] * 257) << i;
    EXPECT_EQ(out.counts, in.counts);
    for (size_t i = 0; i < in.points.size(); ++i) {
        // Compared exactly, since points such as 200.3 must come back without being rounded or
        // rescaled.
        EXPECT_EQ(out.points[i].x, in.points[i].x) << i;
        EXPECT_EQ(out.points[i].y, in.points[i].y) << i;
    }

    // Levels, smoothing and the window's edits each end the imported copy of their curve.
    model.setLevels(1, 100, 0, 255, 0, 255);
    model.smooth(2);
    // Changes no sample itself; it only switches the curve's export from the imported copy to the
    // formula.
    model.markEdited(3);
    const Exported edited = exportAll(model);
    for (int c : {1, 2, 3}) {
        const std::vector<int32_t> want = referenceExport(model.curve(c).working);
        for (int j = 0; j < 256; ++j)
            EXPECT_EQ(edited.tables[size_t(c * 256 + j)], want[size_t(j)]) << c << " " << j;
    }
    // The imported copy is kept per curve, so curve 0 still exports its own after the edits to 1,
    // 2 and 3.
    for (int j = 0; j < 256; ++j) EXPECT_EQ(edited.tables[size_t(j)], in.tables[size_t(j)] * 257);

    // A rebuild forgets the import.
    model.build(131);
    // Curve 4 was not among the edited ones and held its import until now, so a match with the
    // formula shows that build dropped it.
    EXPECT_EQ(exportAll(model).tables[size_t(4 * 256 + 200)],
              referenceExport(model.curve(4).working)[200]);
}

TEST(GammaCurveModel, OutsideDataIsChecked) {
    GammaCurveModel model;
    model.build(256);
    // Starting from a valid export leaves the entries spoiled below as the only bad ones.
    Exported in = exportAll(model);
    in.counts[0] = 0;
    // One more than the 20 slots of a curve. Like 0 and -4, this count is refused and the curve
    // gets two points ending at x = 255.
    in.counts[1] = 21;
    in.counts[2] = -4;
    in.counts[3] = 3;
    // With a valid count the points are kept but corrected one value at a time: NaN becomes 0, 1e9
    // becomes 255 and -50 becomes 0.
    in.points[3 * 20 + 1] = {std::nanf(""), 1e9f};
    in.points[3 * 20 + 2] = {255.0f, -50.0f};
    in.tables[4 * 256 + 10] = 70000;
    in.tables[4 * 256 + 11] = -3;
    model.setCurvesFromTables(in.tables, in.counts, in.points);
    for (int c : {0, 1, 2}) {
        EXPECT_EQ(model.curve(c).pointCount, 2);
        EXPECT_FLOAT_EQ(model.curve(c).points[1].x, 255.0f);
    }
    EXPECT_FLOAT_EQ(model.curve(3).points[1].x, 0.0f);
    EXPECT_FLOAT_EQ(model.curve(3).points[1].y, 255.0f);
    EXPECT_FLOAT_EQ(model.curve(3).points[2].y, 0.0f);
    // With 256 samples a table entry lands in the sample of the same number, so 70000 shows as 255
    // in sample 10 and -3 as 0 in sample 11.
    EXPECT_FLOAT_EQ(model.curve(4).working[10].y, 255.0f);
    EXPECT_FLOAT_EQ(model.curve(4).working[11].y, 0.0f);

    // Levels out of range and gamma 0 neither crash nor leave the plot.
    model.setLevels(0, 0, -40, 900, 300, -1);
    for (const CurvePoint& p : model.curve(0).level) {
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 255.0f);
    }
}

TEST(GammaCurveModel, NarrowPlotExportsIdentity) {
    GammaCurveModel model;
    // With a single sample the formula's n - 1 would be 0, so the model counts as not built and
    // exports a fixed identity.
    model.build(1);
    EXPECT_FALSE(model.built());
    const Exported out = exportAll(model);
    // Exactly 257 * j up to the last entry, where a built diagonal stays slightly below. Curve 9
    // is the last one, so the buffers are filled to their end.
    for (int j = 0; j < 256; ++j) EXPECT_EQ(out.tables[size_t(9 * 256 + j)], 257 * j);
    EXPECT_EQ(out.counts[9], 2);
}

TEST(GammaCurveModel, SmoothTurnsFreehandIntoNinePoints) {
    GammaCurveModel model;
    model.build(256);
    ToneCurve& c = model.curve(0);
    // Draws into the samples directly, as a freehand stroke does; the points are not involved
    // until smooth is called. The second line starts where the first ends, so no sample is left
    // out.
    model.drawLine(c.working, 0, 0, 128, 200);
    model.drawLine(c.working, 128, 200, 255, 255);
    // Halfway along the first line: 200 * 64 / 128 = 100.
    EXPECT_FLOAT_EQ(c.working[64].y, 100.0f);
    model.smooth(0);
    EXPECT_EQ(c.pointCount, 9);
    // Nine points cannot keep the sharp bend at 128 exactly, so both checks allow some rounding,
    // the spline more than the samples.
    EXPECT_NEAR(c.working[128].y, 200.0f, 4.0f);
    EXPECT_NEAR(c.spline[128].y, 200.0f, 8.0f);
}

}  // namespace
