/*
 * Reduces one column at a time, reusing each cleared column to store a column of the inverse, so
 * no second matrix is needed. Row exchanges are recorded on the way and undone at the end. For
 * rows (0, 2) and (4, 0) the exchange leaves pivots 4 and 2, the determinant is -8 and the result
 * is (0, 0.25) and (0.5, 0).
 */
#include "engine/color/icc/invert_matrix.h"

#include <cmath>
#include <utility>
#include <vector>

namespace JQ {

bool invertMatrix(double* matrix, int32_t rowStride, int32_t n, double tolerance,
                  double* determinant, bool* complete) {
    if (n < 2 || n > 500 || tolerance < 0.0 || matrix == nullptr) return false;
    auto at = [&](int32_t r, int32_t c) -> double& { return matrix[r * rowStride + c]; };
    std::vector<int32_t> exchangedWith(n);
    double det = 1.0;
    int32_t columnsDone = 0;
    for (int32_t k = 0; k < n; ++k) {
        int32_t pivotRow = k;
        for (int32_t r = k + 1; r < n; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(pivotRow, k))) pivotRow = r;
        // Not above the tolerance (a not-a-number pivot included): the matrix counts as singular.
        if (!(std::fabs(at(pivotRow, k)) > tolerance)) break;
        exchangedWith[k] = pivotRow;
        if (pivotRow != k) {
            for (int32_t c = 0; c < n; ++c) std::swap(at(k, c), at(pivotRow, c));
            det = -det;
        }
        const double pivot = at(k, k);
        det *= pivot;
        // With 1 stored first, the division leaves 1 / pivot here, the inverse's entry.
        at(k, k) = 1.0;
        for (int32_t c = 0; c < n; ++c) at(k, c) /= pivot;
        for (int32_t r = 0; r < n; ++r) {
            if (r == k) continue;
            const double factor = at(r, k);
            // Cleared first, so the subtraction leaves -factor / pivot instead of cancelling to
            // zero.
            at(r, k) = 0.0;
            for (int32_t c = 0; c < n; ++c) at(r, c) -= factor * at(k, c);
        }
        columnsDone = k + 1;
    }
    // Row exchanges of the forward pass come back as column exchanges, last first.
    for (int32_t k = columnsDone - 1; k >= 0; --k)
        if (exchangedWith[k] != k)
            for (int32_t r = 0; r < n; ++r) std::swap(at(r, k), at(r, exchangedWith[k]));
    if (determinant != nullptr) *determinant = det;
    if (complete != nullptr) *complete = columnsDone == n;
    return true;
}

}  // namespace JQ
