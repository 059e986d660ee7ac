#pragma once
// In-place Gauss-Jordan inversion of an n x n matrix with partial pivoting.

#include <cstdint>

namespace JQ {

// matrix: n rows of n doubles, row r starting at matrix + r * rowStride. False for n below 2 or
// above 500 or a negative tolerance. When a pivot's magnitude is not above tolerance the
// inversion stops there: the result is still true, *complete (when given) is false, the matrix
// holds a partial result and *determinant (when given) the product of the pivots so far.
bool invertMatrix(double* matrix, int32_t rowStride, int32_t n, double tolerance,
                  double* determinant, bool* complete = nullptr);

}  // namespace JQ
