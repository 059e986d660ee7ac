#pragma once
// The kernel tables of FilterMatrix2: the cells of a kernel grouped by weight, so each distinct
// weight costs one multiplication per sum, for the full kernel and for the two difference kernels
// that move a pixel's sums one grid step to the right or down.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace JQ::Pinsel {

struct Matrix2Group {
    int32_t weight;
    uint32_t begin, end;  // range of the table's offsets
};

struct Matrix2Table {
    std::vector<int64_t> offsets;  // buffer offsets from the pixel, grouped by weight
    std::vector<Matrix2Group> groups;
    int64_t weightSum = 0;

    size_t cellCount() const { return offsets.size(); }
};

// Cells of a kernel rows x columns (row-major, row 0 at rowOffset from the pixel, column 0 at
// columnOffset) as buffer offsets for the stride: the distinct nonzero weights in the order they
// first appear, row by row.
Matrix2Table groupWeights(const std::vector<int32_t>& weights, int32_t rows, int32_t columns,
                          int32_t rowOffset, int32_t columnOffset, int64_t stride);

struct Matrix2Tables {
    Matrix2Table full;
    // Adds to the sums of the pixel step x to the left to give this pixel's.
    Matrix2Table horizontal;
    // Adds to the sums of the pixel step y above to give this pixel's.
    Matrix2Table vertical;

    // Builds the three tables for a kernel of top, bottom, left and right extents (weights
    // row-major from the top-left cell), grid steps and buffer stride.
    void prepare(const std::vector<int16_t>& weights, int32_t top, int32_t bottom, int32_t left,
                 int32_t right, int32_t stepX, int32_t stepY, int64_t stride);
};

}  // namespace JQ::Pinsel
