#include "engine/filter/convolution/matrix2_row_sums.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/filter/convolution/vector_loops.h"

namespace JQ::Pinsel {

namespace {

// Adds one source row to the folded planes at n grid positions (position j at j x step):
// channels where the cell has coverage and source opacity, the opacity where it has coverage,
// and a count of each. The first row of a group stores in place of adding (nothing to clear).
// True when every position was covered and fully opaque.
template <int Step, bool First>
LUMICRAFT_INLINE bool foldRow(const FilterRows& rows, int64_t base, int32_t step, int32_t n,
                              int32_t* folded, int32_t* mask) {
    const int64_t s = Step > 0 ? Step : step;
    const int32_t channels = rows.channelCount();
    const uint16_t* cov = rows.coverage + base;
    const uint16_t* opacity = rows.sourceOpacity + base;
    int32_t* fo = folded + int64_t{channels} * n;
    int32_t* fc = fo + n;
    int32_t* fw = fc + n;
    int32_t full = -1;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t covered = -static_cast<int32_t>(cov[j * s] != 0);
        const int32_t a = opacity[j * s];
        const int32_t both = covered & -static_cast<int32_t>(a != 0);
        mask[j] = both;
        if constexpr (First) {
            fo[j] = a & covered;
            fc[j] = -both;
            fw[j] = -covered;
        } else {
            fo[j] += a & covered;
            fc[j] -= both;
            fw[j] -= covered;
        }
        full &= covered & -static_cast<int32_t>(a == 0xFFFF);
    }
    for (int32_t c = 0; c < channels; ++c) {
        const uint16_t* src = rows.source[static_cast<size_t>(c)] + base;
        int32_t* f = folded + int64_t{c} * n;
        for (int32_t j = 0; j < n; ++j) {
            if constexpr (First)
                f[j] = src[j * s] & mask[j];
            else
                f[j] += src[j * s] & mask[j];
        }
    }
    return full != 0;
}

template <bool First>
LUMICRAFT_INLINE bool foldRowStep(const FilterRows& rows, int64_t base, int32_t step, int32_t n,
                                  int32_t* folded, int32_t* mask) {
    if (step == 1) return foldRow<1, First>(rows, base, step, n, folded, mask);
    if (step == 2) return foldRow<2, First>(rows, base, step, n, folded, mask);
    return foldRow<0, First>(rows, base, step, n, folded, mask);
}

// out[g] += w x folded[g] for the grid columns.
LUMICRAFT_INLINE void applyTap(const int32_t* folded, int32_t w, int32_t columns, int32_t* out) {
    for (int32_t g = 0; g < columns; ++g) out[g] += w * folded[g];
}

// out[g] += w x (a[g] + b[g]): two taps of equal weight.
LUMICRAFT_INLINE void applyTapPair(const int32_t* a, const int32_t* b, int32_t w, int32_t columns,
                                   int32_t* out) {
    for (int32_t g = 0; g < columns; ++g) out[g] += w * (a[g] + b[g]);
}

using TapPair = Matrix2TapPair;

// The group's taps, mirrored taps of equal weight (a symmetric row) paired to share one
// multiplication.
LUMICRAFT_INLINE void pairTaps(const Matrix2RowGroup& g, std::vector<TapPair>& pairs) {
    pairs.clear();
    size_t lo = 0, hi = g.taps.size();
    while (lo < hi) {
        --hi;
        if (lo < hi && g.weights[lo] == g.weights[hi]) {
            pairs.push_back({g.taps[lo], g.taps[hi], g.weights[lo]});
        } else {
            pairs.push_back({g.taps[hi], -1, g.weights[hi]});
            if (lo == hi) break;
            pairs.push_back({g.taps[lo], -1, g.weights[lo]});
        }
        ++lo;
    }
}

using Lanes = int32_t __attribute__((vector_size(32)));
constexpr int32_t kLanes = 8;
constexpr int32_t kBlock = 4 * kLanes;  // four accumulators held in registers: 32 columns

// Lanes travel by reference: a 32-byte vector by value would change the baseline entry's ABI.
LUMICRAFT_INLINE void loadLanes(Lanes& v, const int32_t* p) {
    std::memcpy(&v, p, sizeof v);
}
LUMICRAFT_INLINE void storeLanes(int32_t* p, const Lanes& v) {
    std::memcpy(p, &v, sizeof v);
}

// Applies a group's weights to one folded plane, 32 columns at a time with every tap added in
// registers before out is written once; the columns past the last whole block tap by tap. The
// sums are exact integers, so the order of the additions does not show.
LUMICRAFT_INLINE void applyTapsBlocked(const std::vector<TapPair>& pairs, const int32_t* f,
                                       int32_t columns, int32_t* out) {
    int32_t g0 = 0;
    for (; g0 + kBlock <= columns; g0 += kBlock) {
        Lanes acc0, acc1, acc2, acc3, u0, u1, u2, u3, v0, v1, v2, v3;
        loadLanes(acc0, out + g0);
        loadLanes(acc1, out + g0 + kLanes);
        loadLanes(acc2, out + g0 + 2 * kLanes);
        loadLanes(acc3, out + g0 + 3 * kLanes);
        for (const TapPair& p : pairs) {
            const int32_t* a = f + p.a + g0;
            loadLanes(u0, a);
            loadLanes(u1, a + kLanes);
            loadLanes(u2, a + 2 * kLanes);
            loadLanes(u3, a + 3 * kLanes);
            if (p.b >= 0) {
                const int32_t* b = f + p.b + g0;
                loadLanes(v0, b);
                loadLanes(v1, b + kLanes);
                loadLanes(v2, b + 2 * kLanes);
                loadLanes(v3, b + 3 * kLanes);
                u0 += v0;
                u1 += v1;
                u2 += v2;
                u3 += v3;
            }
            acc0 += p.weight * u0;
            acc1 += p.weight * u1;
            acc2 += p.weight * u2;
            acc3 += p.weight * u3;
        }
        storeLanes(out + g0, acc0);
        storeLanes(out + g0 + kLanes, acc1);
        storeLanes(out + g0 + 2 * kLanes, acc2);
        storeLanes(out + g0 + 3 * kLanes, acc3);
    }
    if (g0 == columns) return;
    for (const TapPair& p : pairs) {
        if (p.b < 0)
            applyTap(f + p.a + g0, p.weight, columns - g0, out + g0);
        else
            applyTapPair(f + p.a + g0, f + p.b + g0, p.weight, columns - g0, out + g0);
    }
}

LUMICRAFT_INLINE void rowSums(const Matrix2RowPlan& plan, const FilterRows& rows, int32_t stepX,
                              int32_t columns, Matrix2RowScratch& scratch, int64_t* sums) {
    const int32_t channels = rows.channelCount();
    const int32_t entries = channels + 3;
    scratch.out.assign(static_cast<size_t>(entries) * columns, 0);
    // Opacity and weight sums of groups whose cells were all covered and opaque: the same at
    // every column.
    int64_t constant[3] = {0, 0, 0};
    for (const Matrix2RowGroup& g : plan.groups) {
        const int32_t n = columns + g.span;
        scratch.folded.resize(static_cast<size_t>(entries) * n);
        scratch.mask.resize(static_cast<size_t>(n));
        bool full = true, first = true;
        for (int64_t row : g.rowOffsets) {
            const int64_t base = row + g.firstColumn;
            int32_t* f = scratch.folded.data();
            int32_t* m = scratch.mask.data();
            if (first)
                full &= foldRowStep<true>(rows, base, stepX, n, f, m);
            else
                full &= foldRowStep<false>(rows, base, stepX, n, f, m);
            first = false;
        }
        const int32_t applied = full ? channels : entries;
        pairTaps(g, scratch.pairs);
        for (int32_t e = 0; e < applied; ++e)
            applyTapsBlocked(scratch.pairs, scratch.folded.data() + int64_t{e} * n, columns,
                             scratch.out.data() + int64_t{e} * columns);
        if (full) {
            int64_t w = 0;
            for (int32_t v : g.weights) w += v;
            w *= static_cast<int64_t>(g.rowOffsets.size());
            constant[0] += w * 0xFFFF;
            constant[1] += w;
            constant[2] += w;
        }
    }
    for (int32_t e = 0; e < entries; ++e) {
        const int32_t* out = scratch.out.data() + int64_t{e} * columns;
        const int64_t add = e < channels ? 0 : constant[e - channels];
        for (int32_t g = 0; g < columns; ++g) sums[int64_t{g} * entries + e] = out[g] + add;
    }
}

LUMICRAFT_VECTOR_LOOPS void rowSumsBaseline(const Matrix2RowPlan& plan, const FilterRows& rows,
                                            int32_t stepX, int32_t columns,
                                            Matrix2RowScratch& scratch, int64_t* sums) {
    rowSums(plan, rows, stepX, columns, scratch, sums);
}

#ifdef LUMICRAFT_AVX2_ENTRY
LUMICRAFT_VECTOR_LOOPS LUMICRAFT_AVX2 void rowSumsAvx2(const Matrix2RowPlan& plan,
                                                       const FilterRows& rows, int32_t stepX,
                                                       int32_t columns, Matrix2RowScratch& scratch,
                                                       int64_t* sums) {
    rowSums(plan, rows, stepX, columns, scratch, sums);
}
#endif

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
#ifdef LUMICRAFT_AVX2_ENTRY
    if (vectorAvx2()) {
        rowSumsAvx2(plan, rows, stepX, columns, scratch, sums);
        return;
    }
#endif
    rowSumsBaseline(plan, rows, stepX, columns, scratch, sums);
}

}  // namespace JQ::Pinsel
