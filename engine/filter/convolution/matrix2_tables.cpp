/*
 * Flattens a kernel into lists of buffer offsets, one run per distinct weight, for the kernel
 * itself and for its differences with a copy shifted one grid step across or down. The prepare
 * method reads cells outside the kernel as zero, forms both differences over an area widened by
 * the step, and passes all three grids through groupWeights. Offsets have the stride multiplied
 * in, so the tables hold only for the stride they were built with.
 */
#include "engine/filter/convolution/matrix2_tables.h"

#include <unordered_map>

namespace JQ::Pinsel {

Matrix2Table groupWeights(const std::vector<int32_t>& weights, int32_t rows, int32_t columns,
                          int32_t rowOffset, int32_t columnOffset, int64_t stride) {
    // Distinct weights in order of first appearance, each with its cells in kernel order.
    std::unordered_map<int32_t, size_t> rank;
    std::vector<int32_t> distinct;
    std::vector<std::vector<int64_t>> cells;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t w = weights[static_cast<size_t>(int64_t{r} * columns + c)];
            // Dropping zeros is what makes the difference kernels cheap: a row 1 1 1 1 1 at step 1
            // becomes -1 0 0 0 0 1, two cells in place of five.
            if (w == 0) continue;
            const auto [it, fresh] = rank.try_emplace(w, distinct.size());
            if (fresh) {
                distinct.push_back(w);
                cells.emplace_back();
            }
            cells[it->second].push_back((int64_t{r} + rowOffset) * stride + c + columnOffset);
        }
    Matrix2Table t;
    for (size_t i = 0; i < distinct.size(); ++i) {
        const auto begin = static_cast<uint32_t>(t.offsets.size());
        t.offsets.insert(t.offsets.end(), cells[i].begin(), cells[i].end());
        const auto end = static_cast<uint32_t>(t.offsets.size());
        t.groups.push_back({distinct[i], begin, end});
        t.weightSum += int64_t{distinct[i]} * (end - begin);
    }
    return t;
}

void Matrix2Tables::prepare(const std::vector<int16_t>& weights, int32_t top, int32_t bottom,
                            int32_t left, int32_t right, int32_t stepX, int32_t stepY,
                            int64_t stride) {
    const int32_t kw = left + right + 1, kh = top + bottom + 1;
    const auto at = [&](int32_t r, int32_t c) -> int32_t {
        if (r < 0 || r >= kh || c < 0 || c >= kw) return 0;
        return weights[static_cast<size_t>(int64_t{r} * kw + c)];
    };
    std::vector<int32_t> k(weights.begin(), weights.end());
    full = groupWeights(k, kh, kw, -top, -left, stride);

    // S(x) - S(x - step) = sum over e of f(x + e) (K(e) - K(e + step)): the cells run from
    // step before the kernel's first column (row) to its last.
    const int32_t hw = kw + stepX;
    // Held in 32 bits because the difference of two int16 weights can reach 65535 in magnitude.
    std::vector<int32_t> h(static_cast<size_t>(int64_t{hw} * kh));
    for (int32_t r = 0; r < kh; ++r)
        for (int32_t c = 0; c < hw; ++c)
            h[static_cast<size_t>(int64_t{r} * hw + c)] = at(r, c - stepX) - at(r, c);
    // Row 1 2 1 with left 1 and step 1 gives -1 -1 1 1 at offsets -2 to 1. Each weight enters once
    // with either sign, so weightSum is 0.
    horizontal = groupWeights(h, kh, hw, -top, -left - stepX, stride);

    const int32_t vh = kh + stepY;
    std::vector<int32_t> v(static_cast<size_t>(int64_t{vh} * kw));
    for (int32_t r = 0; r < vh; ++r)
        for (int32_t c = 0; c < kw; ++c)
            v[static_cast<size_t>(int64_t{r} * kw + c)] = at(r - stepY, c) - at(r, c);
    vertical = groupWeights(v, vh, kw, -top - stepY, -left, stride);
}

}  // namespace JQ::Pinsel
