#include "engine/filter/convolution/matrix2_row_sums.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace JQ::Pinsel {

namespace {

// The row loops below are written for the vectoriser: one pass per plane, masks in place of the
// plain form's branches, 32-bit lanes.
#if defined(__GNUC__) && !defined(__clang__)
#define LUMICRAFT_VECTOR_LOOPS \
    __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define LUMICRAFT_VECTOR_LOOPS
#endif

// Adds one source row to the folded planes at n grid positions (position j at j x step):
// channels where the cell has coverage and source opacity, the opacity where it has coverage,
// and a count of each.
template <int Step>
LUMICRAFT_VECTOR_LOOPS void foldRow(const FilterRows& rows, int64_t base, int32_t step, int32_t n,
                                    int32_t* folded, int32_t* mask) {
    const int64_t s = Step > 0 ? Step : step;
    const int32_t channels = rows.channelCount();
    const uint16_t* cov = rows.coverage + base;
    const uint16_t* opacity = rows.sourceOpacity + base;
    int32_t* fo = folded + int64_t{channels} * n;
    int32_t* fc = fo + n;
    int32_t* fw = fc + n;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t covered = -static_cast<int32_t>(cov[j * s] != 0);
        const int32_t a = opacity[j * s];
        const int32_t both = covered & -static_cast<int32_t>(a != 0);
        mask[j] = both;
        fo[j] += a & covered;
        fc[j] -= both;
        fw[j] -= covered;
    }
    for (int32_t c = 0; c < channels; ++c) {
        const uint16_t* src = rows.source[static_cast<size_t>(c)] + base;
        int32_t* f = folded + int64_t{c} * n;
        for (int32_t j = 0; j < n; ++j) f[j] += src[j * s] & mask[j];
    }
}

// out[g] += w x folded[g + tap] for the grid columns.
LUMICRAFT_VECTOR_LOOPS void applyTap(const int32_t* folded, int32_t w, int32_t columns,
                                     int32_t* out) {
    for (int32_t g = 0; g < columns; ++g) out[g] += w * folded[g];
}

// out[g] += w x (a[g] + b[g]): two taps of equal weight.
LUMICRAFT_VECTOR_LOOPS void applyTapPair(const int32_t* a, const int32_t* b, int32_t w,
                                         int32_t columns, int32_t* out) {
    for (int32_t g = 0; g < columns; ++g) out[g] += w * (a[g] + b[g]);
}

LUMICRAFT_VECTOR_LOOPS void widen(const int32_t* out, int32_t columns, int32_t entries, int32_t e,
                                  int64_t* sums) {
    for (int32_t g = 0; g < columns; ++g) sums[int64_t{g} * entries + e] = out[g];
}

}  // namespace

void Matrix2RowPlan::prepare(const std::vector<int16_t>& weights, int32_t rows, int32_t columns,
                             int32_t rowOffset, int32_t columnOffset, int32_t stepX,
                             int64_t stride) {
    groups.clear();
    usable = false;
    int64_t magnitude = 0;
    int32_t phase = -1;
    bool onGrid = true;
    for (int32_t r = 0; r < rows; ++r) {
        std::vector<int32_t> cols, ws;
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t w = weights[static_cast<size_t>(int64_t{r} * columns + c)];
            if (w == 0) continue;
            magnitude += std::abs(w);
            const int32_t at = c + columnOffset;
            const int32_t p = ((at % stepX) + stepX) % stepX;
            if (phase < 0) phase = p;
            onGrid = onGrid && p == phase;
            cols.push_back(at);
            ws.push_back(w);
        }
        if (cols.empty()) continue;
        const int64_t rowAt = (int64_t{r} + rowOffset) * stride;
        // Rows with the same cells and weights share one pass of the weights.
        auto same = std::find_if(groups.begin(), groups.end(), [&](const Matrix2RowGroup& g) {
            if (g.weights != ws || g.firstColumn != cols.front()) return false;
            for (size_t i = 0; i < cols.size(); ++i)
                if (g.taps[i] * stepX != cols[i] - cols.front()) return false;
            return true;
        });
        if (same != groups.end()) {
            same->rowOffsets.push_back(rowAt);
            continue;
        }
        Matrix2RowGroup g;
        g.rowOffsets.push_back(rowAt);
        g.firstColumn = cols.front();
        for (int32_t at : cols) g.taps.push_back((at - cols.front()) / stepX);
        g.span = g.taps.back();
        g.weights = std::move(ws);
        groups.push_back(std::move(g));
    }
    // Every lane sum is at most the weights' magnitudes times the largest sample.
    usable = onGrid && !groups.empty() && magnitude * 0xFFFF <= std::numeric_limits<int32_t>::max();
}

void matrix2RowSums(const Matrix2RowPlan& plan, const FilterRows& rows, int32_t stepX,
                    int32_t columns, Matrix2RowScratch& scratch, int64_t* sums) {
    const int32_t channels = rows.channelCount();
    const int32_t entries = channels + 3;
    scratch.out.assign(static_cast<size_t>(entries) * columns, 0);
    for (const Matrix2RowGroup& g : plan.groups) {
        const int32_t n = columns + g.span;
        scratch.folded.assign(static_cast<size_t>(entries) * n, 0);
        scratch.mask.resize(static_cast<size_t>(n));
        for (int64_t row : g.rowOffsets) {
            const int64_t base = row + g.firstColumn;
            int32_t* f = scratch.folded.data();
            int32_t* m = scratch.mask.data();
            if (stepX == 1)
                foldRow<1>(rows, base, stepX, n, f, m);
            else if (stepX == 2)
                foldRow<2>(rows, base, stepX, n, f, m);
            else
                foldRow<0>(rows, base, stepX, n, f, m);
        }
        // Taps of equal weight at mirrored places (a symmetric row) share one multiplication.
        const size_t taps = g.taps.size();
        for (int32_t e = 0; e < entries; ++e) {
            const int32_t* f = scratch.folded.data() + int64_t{e} * n;
            int32_t* out = scratch.out.data() + int64_t{e} * columns;
            size_t lo = 0, hi = taps;
            while (lo < hi) {
                --hi;
                if (lo < hi && g.weights[lo] == g.weights[hi]) {
                    applyTapPair(f + g.taps[lo], f + g.taps[hi], g.weights[lo], columns, out);
                } else {
                    applyTap(f + g.taps[hi], g.weights[hi], columns, out);
                    if (lo == hi) break;
                    applyTap(f + g.taps[lo], g.weights[lo], columns, out);
                }
                ++lo;
            }
        }
    }
    for (int32_t e = 0; e < entries; ++e)
        widen(scratch.out.data() + int64_t{e} * columns, columns, entries, e, sums);
}

}  // namespace JQ::Pinsel
