/*
 * Reads one value out of a row of 16-bit ramp samples at a fractional position. rampSample picks
 * between boxSample, which averages a window, and pointSample, which mixes two neighbours;
 * boxSample itself falls back to pointSample for a footprint it cannot average over. Empty rows
 * and non-finite positions are settled before a position becomes an index.
 */
#include "engine/storage/gradient/ramp_sampling.h"

#include <algorithm>
#include <cmath>

namespace JQ {

namespace {

uint16_t toSample(double v) {
    return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
}

// x brought into 0 <= x < length by whole turns.
double wrapPosition(double x, double length) {
    // fmod keeps the sign of x, so a negative remainder is moved up by one length. For a tiny
    // negative remainder that addition can round to length itself, which would index one past the
    // row, hence the final test.
    x = std::fmod(x, length);
    if (x < 0) x += length;
    return x >= length ? 0.0 : x;
}

// Sum of s(floor(u)) du over [a, b) for 0 <= a <= b <= L, s the row.
double rowIntegral(std::span<const uint16_t> row, double a, double b) {
    if (b <= a) return 0;
    const auto first = static_cast<size_t>(a);
    // When b equals the row's length, its whole part is one past the last index, so the loop is
    // capped there.
    const auto last = std::min(static_cast<size_t>(b), row.size() - 1);
    double sum = 0;
    for (size_t i = first; i <= last; ++i) {
        const double lo = std::max(a, static_cast<double>(i));
        const double hi = std::min(b, static_cast<double>(i + 1));
        if (hi > lo) sum += (hi - lo) * row[i];
    }
    return sum;
}

}  // namespace

uint16_t pointSample(std::span<const uint16_t> row, double x, RampEdges edges) {
    const auto length = static_cast<double>(row.size());
    if (row.empty()) return 0;
    if (edges == RampEdges::wrapped) {
        if (!std::isfinite(x)) return row.front();
        const double at = wrapPosition(x, length);
        // The right-hand neighbour wraps as well: in a row of 4, x = 3.5 mixes half of sample 3
        // with half of sample 0.
        const double next = wrapPosition(x + 1, length);
        const double n = std::floor(at);
        const double f = at - n;
        const double v =
            (1 - f) * row[static_cast<size_t>(n)] + f * row[static_cast<size_t>(std::floor(next))];
        return toSample(v);
    }
    if (!(x >= 0)) return row.front();  // also every NaN
    if (x + 1 >= length) return row.back();
    const double n = std::floor(x);
    const double f = x - n;
    const auto i = static_cast<size_t>(n);
    return toSample((1 - f) * row[i] + f * row[i + 1]);
}

uint16_t boxSample(std::span<const uint16_t> row, double x, double footprint, RampEdges edges) {
    const auto length = static_cast<double>(row.size());
    if (row.empty()) return 0;
    if (!std::isfinite(footprint) || !(footprint > 0)) return pointSample(row, x, edges);
    if (edges == RampEdges::wrapped) {
        if (!std::isfinite(x)) return row.front();
        // Whole turns of the window each add the row's sum; the rest runs on from the start.
        const double turns = std::floor(footprint / length);
        // With 4 samples, x = 3 and footprint 10, two turns are counted here and the remaining 2
        // are read as [3, 4) and then [0, 1).
        double sum = turns * rowIntegral(row, 0, length);
        double a = wrapPosition(x, length);
        double rest = footprint - turns * length;
        while (rest > 0) {
            const double b = std::min(length, a + rest);
            sum += rowIntegral(row, a, b);
            rest -= b - a;
            a = 0;
        }
        return toSample(sum / footprint);
    }
    if (!(x >= 0) && !(x + footprint >= 1)) return row.front();  // NaN, or ends before 1
    if (x >= length) return row.back();
    // Below 0 reads the first sample, beyond the end the last.
    const double below = std::clamp(0 - x, 0.0, footprint);
    const double beyond = std::clamp(x + footprint - length, 0.0, footprint);
    const double a = std::max(x, 0.0);
    const double b = std::min(x + footprint, length);
    // With 4 samples, x = -1 and footprint 3, below is 1 and the integral covers [0, 2), giving (2
    // s0 + s1) / 3.
    const double sum = below * row.front() + beyond * row.back() + rowIntegral(row, a, b);
    return toSample(sum / footprint);
}

uint16_t rampSample(std::span<const uint16_t> row, double x, double footprint, bool smooth,
                    RampEdges edges) {
    if (smooth && footprint > 1) return boxSample(row, x, footprint, edges);
    return pointSample(row, x, edges);
}

}  // namespace JQ
