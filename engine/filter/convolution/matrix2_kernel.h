#pragma once
// The convolution of FilterMatrix2: the FilterMatrix kernel computed on a coarse grid (every
// step x-th column of every step y-th row) and interpolated between, with a renormalising, a
// fixed and an unsharp finish. The sums of a row come at once from its weight rows
// (matrix2RowSums) where 32 bits hold them, otherwise they move from pixel to pixel through
// difference kernels and from row to row through a column cache; all are exact integers, so they
// equal the sums of the whole kernel cell by cell (the plain form, kept as the reference the
// faster ones are tested against).

#include <cstdint>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"
#include "engine/filter/convolution/matrix2_row_sums.h"
#include "engine/filter/convolution/matrix2_tables.h"
#include "engine/filter/convolution/matrix_kernel.h"

namespace JQ::Pinsel {

enum class SpreadingMode : int32_t { gridOnly = 1, unchanged = 2 };

class Matrix2Kernel {
  public:
    int32_t stepXMinus1 = 0, stepYMinus1 = 0;
    int32_t spreadingMode = static_cast<int32_t>(SpreadingMode::unchanged);
    bool unsharp = false;
    // False: every grid pixel's sums from the whole kernel cell by cell (the plain form); true:
    // the row-at-once and incremental forms.
    bool incrementalSums = true;

    // Starts a run: the next computed row is the first (no vertical interpolation).
    void begin() {
        firstRow_ = true;
        cacheValid_ = false;
    }
    int32_t stepX() const { return stepXMinus1 + 1; }
    int32_t stepY() const { return stepYMinus1 + 1; }

    // The kernel thinned for the grid by the spreading mode, rows from the top.
    std::vector<int16_t> spreadWeights(const MatrixKernel& k) const;

    // Row y of the work area whose top is workTop; rows off the grid return at once (true).
    // False without weights.
    bool processRow(const MatrixKernel& k, const FilterRows& rows, int32_t workTop);

  private:
    // Rebuilds the tables when the thinned kernel, its extents, the steps or the stride changed.
    void prepareTables(const MatrixKernel& k, const std::vector<int16_t>& weights, int64_t stride);

    bool firstRow_ = true;

    Matrix2Tables tables_;
    Matrix2RowPlan rowPlan_;
    Matrix2RowScratch rowScratch_;
    std::vector<int16_t> tablesWeights_;  // the thinned kernel the tables were built from
    int32_t tablesExtents_[4] = {-1, -1, -1, -1};
    int32_t tablesStepX_ = 0, tablesStepY_ = 0;
    int64_t tablesStride_ = -1;

    // Sums of the last computed row per grid column (channels, opacity, Wc, Wo), reused by the
    // next grid row when it follows on at the same start column.
    std::vector<int64_t> cache_;
    bool cacheValid_ = false;
    int32_t cacheX_ = 0, cacheY_ = 0, cacheColumns_ = 0, cacheChannels_ = 0;
    int64_t cacheStride_ = 0;
};

}  // namespace JQ::Pinsel
