/*
 * Computes tone curves in plot pixels and converts them to and from 256-entry tables. A build has
 * to come first: it fixes the sample count the other steps scale by and creates the curves.
 * Control points become a table by drawing short chords of a spline, while level settings and
 * smoothing fill a table first and read control points back from it. Export takes the working
 * table, not the spline, so whoever moves points must recompute the spline and copy it over. An
 * imported copy overrides the working table on export until it is reset.
 */
#include "ui/controls/gamma_curve_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/controls/line_dda.h"

namespace {

// Channel counts of the three models, in curve-list order (RGB, gray, CMYK).
constexpr std::array<int, 3> kCurveModelChannels = {3, 1, 4};

// A single channel needs no composite curve: 3 channels give 4 curves, 1 gives 1 and 4 give 5, so
// the models hold 10 curves together.
int curveModelCurves(int channels) {
    return channels == 1 ? 1 : channels + 1;
}

// The first test is negated because comparisons with NaN are false: written as value < low, a NaN
// would fail both tests and be returned unchanged.
double curveClamp(double value, double low, double high) {
    if (!(value >= low)) return low;  // NaN lands here too
    return value > high ? high : value;
}

using CurveWeights = std::array<double, 4>;

// Catmull-Rom weights for the span between the second and third of four points. They are 0, 1, 0,
// 0 at t = 0 and 0, 0, 1, 0 at t = 1, so the curve passes through both points.
CurveWeights curveInnerWeights(double t) {
    return {-0.5 * t * (t - 1) * (t - 1), 0.5 * (t - 1) * (3 * t * t - 2 * t - 2),
            0.5 * t * (4 * t + 1 - 3 * t * t), 0.5 * t * t * (t - 1)};
}

// The span from the first to the second point, which has no point before it to lean on. The weight
// is all on the first point at t = 0 (s = -1) and all on the second at t = 1 (s = 0).
CurveWeights curveFirstWeights(double t) {
    const double s = t - 1;
    return {-0.1 * s * (s * s - 4 * s + 5), 0.1 * (s + 1) * (3 * s * s - 10 * s + 10),
            0.1 * s * (s + 1) * (5 - 3 * s), 0.1 * s * s * (s + 1)};
}

// The mirror image of curveFirstWeights, for the span from the third to the fourth point: its
// weights at t are the first-span weights at 1 - t in reverse order.
CurveWeights curveLastWeights(double t) {
    const double u = t + 1;
    return {-0.1 * t * t * (u - 2), 0.1 * t * (u - 2) * (3 * u + 2),
            -0.1 * (u - 2) * (3 * u * u + 4 * u + 3), 0.1 * t * (u * u + 2 * u + 2)};
}

struct CurveDoublePoint {
    double x, y;
};

}  // namespace

int GammaCurveModel::channelCount() {
    int total = 0;
    for (int channels : kCurveModelChannels) total += curveModelCurves(channels);
    return total;
}

int GammaCurveModel::firstChannelOf(int model) {
    switch (model) {
        case 1:
            return curveModelCurves(kCurveModelChannels[0]);
        case 3:
            return curveModelCurves(kCurveModelChannels[0]) +
                   curveModelCurves(kCurveModelChannels[1]);
        default:
            return 0;
    }
}

// Reads samples_, so the sample count must be set beforehand. With 256 samples the second corner
// is (255, 255).
void GammaCurveModel::setCornerPoints(ToneCurve& curve) const {
    const auto last = static_cast<float>(samples_ - 1);
    curve.points = {};
    curve.pointCount = 2;
    curve.points[0] = {0.0f, 0.0f};
    curve.points[1] = {last, last};
}

void GammaCurveModel::build(int samples) {
    curves_.clear();
    // The count is stored even when it is too small for curves: built() then stays false, and the
    // window takes a nonzero count as a sign that a build was already tried.
    samples_ = samples;
    if (samples < 2) return;
    std::vector<CurvePoint> identity(static_cast<size_t>(samples));
    for (int x = 0; x < samples; ++x) identity[static_cast<size_t>(x)] = {float(x), float(x)};
    curves_.resize(static_cast<size_t>(channelCount()));
    for (ToneCurve& curve : curves_) {
        setCornerPoints(curve);
        curve.spline = identity;
        curve.working = identity;
        curve.level = identity;
        splineInto(curve, curve.spline);
    }
}

void GammaCurveModel::drawLine(std::vector<CurvePoint>& table, int x0, int y0, int x1,
                               int y1) const {
    const int last = samples_ - 1;
    bool first = true;
    int previousX = 0;
    platform::LineDDA(x0, y0, x1, y1, [&](int x, int y) {
        const int cx = std::clamp(x, 0, last);
        // A steep line visits one column several times in a row, and the first y stays. Positions
        // beside the plot clamp to the edge column, so a line from x = -3 to 2 leaves the y met at
        // -3 in column 0.
        if (!first && cx == previousX) return;
        table[static_cast<size_t>(cx)] = {float(cx), float(std::clamp(y, 0, last))};
        previousX = cx;
        first = false;
    });
}

// Reads the control points and no table of the curve, so the target may be one of that curve's own
// tables. At least one point is required, because the last one is looked up at pointCount - 1.
void GammaCurveModel::splineInto(const ToneCurve& curve, std::vector<CurvePoint>& table) const {
    std::vector<CurveDoublePoint> p;
    for (int i = 0; i < curve.pointCount; ++i) {
        const CurvePoint& point = curve.points[static_cast<size_t>(i)];
        // Two points in one column would make the spline turn vertical there, so of two points at
        // x = 40 the first is kept.
        if (!p.empty() && double(point.x) == std::trunc(p.back().x)) continue;
        p.push_back({point.x, point.y});
    }
    // The weights need four points. Two corner points become the first corner and three copies of
    // the last, which still gives a straight diagonal because x and y share the same weights.
    const CurvePoint lastPoint = curve.points[static_cast<size_t>(curve.pointCount - 1)];
    while (p.size() < 4) p.push_back({lastPoint.x, lastPoint.y});
    const size_t m = p.size();

    // Draws one span as eight chords. drawLine leaves out a chord's end, which the next chord then
    // supplies as its start.
    auto segment = [&](size_t base, CurveWeights (*weights)(double)) {
        CurveDoublePoint previous{};
        for (int k = 0; k <= 8; ++k) {
            const CurveWeights w = weights(k / 8.0);
            CurveDoublePoint q{0, 0};
            for (size_t i = 0; i < 4; ++i) {
                q.x += w[i] * p[base + i].x;
                q.y += w[i] * p[base + i].y;
            }
            if (k > 0) drawLine(table, int(previous.x), int(previous.y), int(q.x), int(q.y));
            previous = q;
        }
    };
    // With m points there are m - 1 spans: one at the start, m - 3 inner ones and one at the end.
    segment(0, curveFirstWeights);
    for (size_t k = 0; k + 4 <= m; ++k) segment(k, curveInnerWeights);
    segment(m - 4, curveLastWeights);

    const int last = samples_ - 1;
    // Columns before the first point and from the last point onward are held level; the second
    // loop also fills the end column that the final chord left out.
    for (int x = 0; x < samples_ && x < p[0].x; ++x)
        table[static_cast<size_t>(x)] = {float(x), float(p[0].y)};
    for (int x = std::clamp(int(lastPoint.x), 0, samples_); x <= last; ++x)
        table[static_cast<size_t>(x)] = {float(x), lastPoint.y};
}

void GammaCurveModel::updateSpline(int index) {
    splineInto(curve(index), curve(index).spline);
}

// Builds the level table in three stretches: D below the input range, a power curve across it and
// C above it. An outLow above outHigh makes F negative and the curve falls.
void GammaCurveModel::setLevels(int index, int gamma, int inLow, int inHigh, int outLow,
                                int outHigh) {
    ToneCurve& c = curve(index);
    c.imported.reset();
    const float a = float(std::clamp(inLow, 0, 255)), b = float(std::clamp(inHigh, 0, 255));
    const float lo = float(std::clamp(outLow, 0, 255)), hi = float(std::clamp(outHigh, 0, 255));
    const float g = float(std::max(gamma, 1));
    const float span = float(samples_ - 1);
    const float A = span * a / 255, E = span * b / 255, D = span * lo / 255, C = span * hi / 255;
    float B = E - A, F = C - D;
    // Equal input levels would otherwise divide by zero. With A = E = 100 the middle loop runs for
    // x = 100 alone and gives D, and the columns above get C: a hard step.
    if (B == 0) B = 1.0f;
    if (F == 0) F = 1.0f;
    const int last = samples_ - 1;
    int x = 0;
    for (; x < samples_ && float(x) < A; ++x) c.level[size_t(x)] = {float(x), D};
    const int start = int(A);
    for (x = start; x <= last && float(x) <= E; ++x) {
        float value = D;
        if (B >= 0) {
            // With 256 samples, full ranges and gamma 200 the exponent is 0.5, so x = 64 gives 255
            // * sqrt(64 / 255), about 127.7: gamma above 100 lifts the middle.
            float h = F * std::pow(float(x - start) / B, 100.0f / g);
            // std::clamp needs its bounds in ascending order, hence the two cases by the sign of
            // F.
            h = F >= 0 ? std::clamp(h, 0.0f, F) : std::clamp(h, F, 0.0f);
            value = D + h;
        }
        c.level[size_t(x)] = {float(x), value};
    }
    for (x = std::max(x, 0); x <= last; ++x) c.level[size_t(x)] = {float(x), C};
    c.working = c.level;
    c.spline = c.level;

    c.points = {};
    // Gamma 100 is a straight line, which two points describe fully.
    if (gamma == 100) {
        c.pointCount = 2;
        c.points[0] = {A, D};
        c.points[1] = {E, C};
        return;
    }
    // Other gammas take nine points evenly spaced over the input range. With 256 samples and input
    // 51 to 204, H = 51 and I = 153, so k = 4 reads entry int(76.5 + 51) = 127.
    const int H = int(a * span / 255), I = int((b - a) * span / 255);
    c.pointCount = 9;
    for (int k = 0; k <= 8; ++k) {
        const int entry = std::clamp(int(I * k / 8.0 + H), 0, last);
        c.points[size_t(k)] = c.level[size_t(entry)];
    }
}

void GammaCurveModel::smooth(int index) {
    ToneCurve& c = curve(index);
    c.imported.reset();
    const int last = samples_ - 1;
    c.pointCount = kCurveMaxPoints;
    // Twenty even samples of the drawn curve, both ends included: with last = 255 they sit at 0,
    // 13, 26 and so on up to 255.
    for (int i = 0; i < kCurveMaxPoints; ++i)
        c.points[size_t(i)] = c.working[size_t(last * i / 19)];
    splineInto(c, c.spline);
    c.working = c.spline;
    // The nine editable points are read from the twenty-point spline. The working table keeps that
    // closer curve, while the spline table is redrawn through the nine.
    c.pointCount = 9;
    std::array<CurvePoint, 9> nine;
    for (int i = 0; i <= 8; ++i) nine[size_t(i)] = c.spline[size_t(last * i / 8)];
    c.points = {};
    std::copy(nine.begin(), nine.end(), c.points.begin());
    splineInto(c, c.spline);
}

void GammaCurveModel::makeTables(std::span<int32_t> tables, std::span<int32_t> counts,
                                 std::span<CurvePoint> points) const {
    const int total = channelCount();
    // Buffers that are too short are left untouched, so the caller gets no partial result.
    if (tables.size() < size_t(total * kCurveTableSize) || counts.size() < size_t(total) ||
        points.size() < size_t(total * kCurveMaxPoints))
        return;
    for (int index = 0; index < total; ++index) {
        std::span<int32_t> out = tables.subspan(size_t(index * kCurveTableSize), kCurveTableSize);
        std::span<CurvePoint> pointSlots =
            points.subspan(size_t(index * kCurveMaxPoints), kCurveMaxPoints);
        std::fill(pointSlots.begin(), pointSlots.end(), CurvePoint{});
        // Without curves the result is the identity: 257 * 255 = 65535 at the top entry, with the
        // two corners as points.
        if (!built()) {
            for (int j = 0; j < kCurveTableSize; ++j) out[size_t(j)] = 257 * j;
            counts[size_t(index)] = 2;
            pointSlots[1] = {255.0f, 255.0f};
            continue;
        }
        const ToneCurve& c = curve(index);
        counts[size_t(index)] = c.pointCount;
        if (c.imported) {
            for (int j = 0; j < kCurveTableSize; ++j)
                out[size_t(j)] = 257 * c.imported->table[size_t(j)];
            std::copy_n(c.imported->points.begin(), c.pointCount, pointSlots.begin());
            continue;
        }
        const double span = samples_ - 1;
        std::array<double, kCurveTableSize> t{};
        for (int i = 1; i < samples_; ++i) {
            const double v0 = 255.0 * c.working[size_t(i - 1)].y / span;
            const double v1 = 255.0 * c.working[size_t(i)].y / span;
            // One plot step covers 256 / span table entries. With 129 samples that is two: the
            // first takes v0, the second the value halfway to v1. A step's end is the next step's
            // start, so no entry is skipped.
            const double x0 = 256.0 * (i - 1) / span, x1 = 256.0 * i / span;
            const int j0 = int(x0), j1 = std::min(int(x1), kCurveTableSize);
            for (int j = j0; j < j1; ++j) t[size_t(j)] = v0 + (j - j0) * (v1 - v0) / (x1 - x0);
        }
        for (int j = 0; j < kCurveTableSize; ++j) {
            const double value = curveClamp(t[size_t(j)], 0.0, 256.0);
            out[size_t(j)] = value > 255.0 ? 65535 : int32_t(257.0 * value);
        }
        for (int i = 0; i < c.pointCount; ++i)
            pointSlots[size_t(i)] = {float(255.0 * c.points[size_t(i)].x / span),
                                     float(255.0 * c.points[size_t(i)].y / span)};
    }
}

// Expects table values of 0..255, whereas makeTables writes 0..65535; larger values are clamped to
// 255.
void GammaCurveModel::setCurvesFromTables(std::span<const int32_t> tables,
                                          std::span<const int32_t> counts,
                                          std::span<const CurvePoint> points) {
    const int total = channelCount();
    if (!built() || tables.size() < size_t(total * kCurveTableSize) ||
        counts.size() < size_t(total) || points.size() < size_t(total * kCurveMaxPoints))
        return;
    const double span = samples_ - 1;
    for (int index = 0; index < total; ++index) {
        ToneCurve& c = curve(index);
        ImportedCurve kept;
        for (int j = 0; j < kCurveTableSize; ++j)
            kept.table[size_t(j)] = std::clamp(tables[size_t(index * kCurveTableSize + j)], 0, 255);
        for (int j = 0; j < samples_; ++j) {
            // Picks the nearest lower table entry: with 129 samples, column 64 reads entry 127.
            const int entry = std::clamp(int(255.0 * j / span), 0, kCurveTableSize - 1);
            const double value = kept.table[size_t(entry)];
            c.working[size_t(j)] = {float(j), float(span * value / 255.0)};
        }
        const int count = counts[size_t(index)];
        // An unusable count falls back to the two corners, in the plot's points and in the kept
        // copy alike, while the imported table still applies.
        if (count < 2 || count > kCurveMaxPoints) {
            setCornerPoints(c);
            kept.points[1] = {255.0f, 255.0f};
        } else {
            c.points = {};
            c.pointCount = count;
            for (int i = 0; i < count; ++i) {
                const CurvePoint& in = points[size_t(index * kCurveMaxPoints + i)];
                const CurvePoint scale = {float(curveClamp(in.x, 0.0, 255.0)),
                                          float(curveClamp(in.y, 0.0, 255.0))};
                kept.points[size_t(i)] = scale;
                c.points[size_t(i)] = {float(span * scale.x / 255.0),
                                       float(span * scale.y / 255.0)};
            }
        }
        c.imported = kept;
        // The spline follows the points alone; the working table keeps the imported shape.
        splineInto(c, c.spline);
    }
}
