#pragma once
// The convolution of FilterMatrix2: the FilterMatrix kernel computed on a coarse grid (every
// step x-th column of every step y-th row) and interpolated between, with a renormalising, a
// fixed and an unsharp finish. This is the plain form: each grid pixel's sums come from the
// whole kernel, which is what the incremental forms must reproduce.

#include <cstdint>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"
#include "engine/filter/convolution/matrix_kernel.h"

namespace JQ::Pinsel {

enum class SpreadingMode : int32_t { gridOnly = 1, unchanged = 2 };

class Matrix2Kernel {
  public:
    int32_t stepXMinus1 = 0, stepYMinus1 = 0;
    int32_t spreadingMode = static_cast<int32_t>(SpreadingMode::unchanged);
    bool unsharp = false;

    // Starts a run: the next computed row is the first (no vertical interpolation).
    void begin() { firstRow_ = true; }
    int32_t stepX() const { return stepXMinus1 + 1; }
    int32_t stepY() const { return stepYMinus1 + 1; }

    // The kernel thinned for the grid by the spreading mode, rows from the top.
    std::vector<int16_t> spreadWeights(const MatrixKernel& k) const;

    // Row y of the work area whose top is workTop; rows off the grid return at once (true).
    // False without weights.
    bool processRow(const MatrixKernel& k, const FilterRows& rows, int32_t workTop);

  private:
    bool firstRow_ = true;
};

}  // namespace JQ::Pinsel
