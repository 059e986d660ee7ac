#pragma once
// The sums of a FilterMatrix2 kernel at every grid column of a row at once: the source rows that
// share a weight row are added first (after the coverage and opacity tests, as masks), then each
// weight of that row is applied along the row. The sums are exact integers, so they equal the
// plain form's cell-by-cell sums; 32-bit lanes hold them where the weights allow no overflow.

#include <cstdint>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel {

// Kernel rows with the same weights, and those weights along the row.
struct Matrix2RowGroup {
    std::vector<int64_t> rowOffsets;  // buffer offsets of the rows from the pixel's row
    int32_t firstColumn = 0;          // offset of the group's first nonzero cell from the pixel
    int32_t span = 0;                 // grid steps from the first nonzero cell to the last
    std::vector<int32_t> taps;        // grid steps of each nonzero cell from the first
    std::vector<int32_t> weights;
};

struct Matrix2RowPlan {
    std::vector<Matrix2RowGroup> groups;
    // False when a row's sums could pass 32 bits or the nonzero columns are not all on the
    // grid of one phase: the cell-by-cell tables are used.
    bool usable = false;

    // From a kernel rows x columns (row-major, row 0 at rowOffset from the pixel, column 0 at
    // columnOffset), the horizontal grid step and the buffer stride.
    void prepare(const std::vector<int16_t>& weights, int32_t rows, int32_t columns,
                 int32_t rowOffset, int32_t columnOffset, int32_t stepX, int64_t stride);
};

// A tap, or two taps of equal weight (b < 0: one), in grid steps from a group's first cell.
struct Matrix2TapPair {
    int32_t a, b, weight;
};

// Reused buffers of matrix2RowSums.
struct Matrix2RowScratch {
    std::vector<int32_t> folded, mask, out;
    std::vector<Matrix2TapPair> pairs;  // the taps of the group at hand
};

// Writes the sums (channels, opacity, Wc, Wo) of the grid columns 0..columns-1 (x = column x
// stepX) to sums, entries per column, as the full table would add them: channels over the cells
// with coverage and source opacity, opacity over the cells with coverage, and the weights of each.
void matrix2RowSums(const Matrix2RowPlan& plan, const FilterRows& rows, int32_t stepX,
                    int32_t columns, Matrix2RowScratch& scratch, int64_t* sums);

}  // namespace JQ::Pinsel
