/*
 * Resizes planes in two passes per target row: source rows are combined into one interleaved row,
 * which is then combined along its length into a planar target buffer. Each axis chooses for
 * itself, box averaging when it shrinks and interpolation or copying otherwise, with positions
 * taken from scale maps. Uniform planes are carried over as single values, and varying ones are
 * stored after the last row. The target grids are reset before the source is read, so source and
 * target must be different objects.
 */
#include "engine/display/zoom/resample_planes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/display/zoom/box_average.h"
#include "engine/display/zoom/interpolation_rows.h"
#include "engine/display/zoom/scale_map.h"

namespace JQ {

namespace {

constexpr int32_t kResampleAlpha = 0, kResampleRed = 1;

void resetGrid(ValueGrid& grid, int32_t columns, int32_t rows) {
    grid.freeValues();
    grid.width = columns;
    grid.height = rows;
    grid.value = 0;
}

// The grid keeps samples only when they differ.
void storeResampled(ValueGrid& grid, const uint16_t* samples) {
    const size_t n = static_cast<size_t>(grid.width) * grid.height;
    // Also keeps samples[0] from being read when there are no samples.
    if (n == 0) return;
    if (std::all_of(samples, samples + n, [&](uint16_t v) { return v == samples[0]; })) {
        grid.freeValues();
        grid.value = samples[0];
        return;
    }
    std::memcpy(grid.ensure(), samples, n * sizeof(uint16_t));
}

// Computes 4096 / length, length being the distance between two map positions in sixteenths.
// Reducing 5 columns to 2 puts the second target at (2, 8), so the first spans (1 + 1) x 16 - 0 +
// 8 = 40 and gives 102.
int32_t reciprocalOf(int32_t frac0, int32_t frac1, int32_t inner) {
    const int32_t length = (inner + 1) * 16 - frac0 + frac1;
    return inner < 0 || length <= 0 ? 0 : 4096 / length;
}

// Source planes (alpha, red, green, blue) of t x u samples, each followed by one zero row so
// the passes' reads of the row just past the last one see transparent black.
class ResampleSource {
  public:
    ResampleSource(const RgbGrids& colour, const ValueGrid& alpha, int32_t t, int32_t u)
        : columns_(t), plane_(static_cast<size_t>(t) * (u + 1)), samples_(plane_ * 4, 0) {
        const ValueGrid* grids[4] = {&alpha, &colour.red, &colour.green, &colour.blue};
        const size_t n = static_cast<size_t>(t) * u;
        for (int32_t p = 0; p < 4; ++p) {
            uint16_t* at = samples_.data() + p * plane_;
            if (grids[p]->hasValues())
                std::memcpy(at, grids[p]->values, n * sizeof(uint16_t));
            else
                std::fill(at, at + n, grids[p]->value);
        }
    }
    const uint16_t* row(int32_t plane, int32_t y) const {
        return samples_.data() + plane * plane_ + static_cast<size_t>(y) * columns_;
    }
    int32_t planeStride() const { return static_cast<int32_t>(plane_); }

  private:
    // The declaration order matters: samples_ is sized from plane_, so plane_ must be initialised
    // before it.
    int32_t columns_;
    size_t plane_;
    std::vector<uint16_t> samples_;
};

}  // namespace

void resamplePlanes(RgbGrids& targetColour, ValueGrid& targetAlpha, const RgbGrids& sourceColour,
                    const ValueGrid& sourceAlpha, int32_t a, int32_t b, bool smooth) {
    targetColour.columns = a;
    targetColour.rows = b;
    for (ValueGrid* grid :
         {&targetColour.red, &targetColour.green, &targetColour.blue, &targetAlpha})
        resetGrid(*grid, a, b);
    const int32_t t = sourceColour.columns, u = sourceColour.rows;
    if (sourceAlpha.width != t || sourceAlpha.height != u) return;
    if (a <= 0 || b <= 0 || t <= 0 || u <= 0) return;
    const bool alphaUniform = !sourceAlpha.hasValues();
    if (alphaUniform) targetAlpha.value = sourceAlpha.value;
    const bool coloursUniform = !sourceColour.red.hasValues() && !sourceColour.green.hasValues() &&
                                !sourceColour.blue.hasValues();
    if (coloursUniform) {
        targetColour.red.value = sourceColour.red.value;
        targetColour.green.value = sourceColour.green.value;
        targetColour.blue.value = sourceColour.blue.value;
        // With varying alpha the passes still run, and the colours they compute are discarded at
        // the end.
        if (alphaUniform) return;
    }

    // The extra entry is the sentinel (source size, 0). It closes the last target's box, so
    // reading entry i + 1 needs no special case.
    std::vector<ScaleMapEntry> columnMap(static_cast<size_t>(a) + 1);
    std::vector<ScaleMapEntry> rowMap(static_cast<size_t>(b) + 1);
    buildScaleMap(columnMap.data(), a, t, a + 1, smooth);
    buildScaleMap(rowMap.data(), b, u, b + 1, smooth);
    // An axis of unchanged length counts as not reduced; its map has frac 0 throughout, so
    // smoothing picks the K = 0 blend.
    const bool reduceX = a < t, reduceY = b < u;
    const bool withAlpha = !alphaUniform;

    const ResampleSource source(sourceColour, sourceAlpha, t, u);
    // One interleaved pixel per source column and one more: the horizontal passes read the
    // pixel just past the last column, which stays zero.
    std::vector<uint16_t> interleaved(static_cast<size_t>(t + 1) * 4, 0);
    const size_t targetPlane = static_cast<size_t>(a) * b;
    std::vector<uint16_t> target(targetPlane * 4, 0);

    for (int32_t j = 0; j < b; ++j) {
        const ScaleMapEntry& here = rowMap[j];
        if (reduceY) {
            const ScaleMapEntry& next = rowMap[j + 1];
            // Rows strictly between the first row and the one where the next target begins:
            // positions (0, 0) and (2, 8) leave inner = 1, which is row 1.
            const int32_t inner = next.source - here.source - 1;
            const int32_t reciprocal = reciprocalOf(here.frac, next.frac, inner);
            const uint16_t* first = source.row(kResampleAlpha, here.source);
            for (int32_t c = 0; c < t; ++c) {
                // k counts rows down from first and ch counts planes from alpha, the same accessor
                // form that the horizontal pass hands to boxAverage.
                auto at = [&](int32_t k, int ch) -> uint32_t {
                    return first[ch * source.planeStride() + k * t + c];
                };
                boxAverage(at, here.frac, next.frac, inner, reciprocal, withAlpha,
                           interleaved.data() + 4 * c);
            }
        } else if (withAlpha) {
            const RowBlendFn blend = smooth ? interpolateRowsAlpha[here.frac] : &copyRowsAlpha;
            blend(interleaved.data(), source.row(kResampleAlpha, here.source), source.planeStride(),
                  t, t);
        } else {
            const RowBlendFn blend = smooth ? interpolateRowsPlain[here.frac] : &copyRowsPlain;
            // Starting at the red plane leaves the alpha slots of interleaved at 0 on this path.
            blend(interleaved.data(), source.row(kResampleRed, here.source), source.planeStride(),
                  t, t);
        }

        uint16_t* targetRow = target.data() + static_cast<size_t>(j) * a;
        for (int32_t i = 0; i < a; ++i) {
            const ScaleMapEntry& column = columnMap[i];
            const uint16_t* s = interleaved.data() + 4 * column.source;
            if (reduceX) {
                const ScaleMapEntry& next = columnMap[i + 1];
                const int32_t inner = next.source - column.source - 1;
                auto at = [&](int32_t k, int ch) -> uint32_t { return s[4 * k + ch]; };
                uint16_t out[4] = {};
                boxAverage(at, column.frac, next.frac, inner,
                           reciprocalOf(column.frac, next.frac, inner), withAlpha, out);
                // Without alpha, plane 0 of target is neither written here nor stored below.
                for (int32_t p = withAlpha ? 0 : 1; p < 4; ++p)
                    targetRow[p * targetPlane + i] = out[p];
                continue;
            }
            // Built anew for each pixel, since the column blends do not advance the state.
            ColumnPassState pass{s, targetRow + i, static_cast<int32_t>(targetPlane)};
            if (withAlpha)
                (smooth ? interpolateColumnAlpha[column.frac] : &copyColumnAlpha)(pass);
            else
                (smooth ? interpolateColumnPlain[column.frac] : &copyColumnPlain)(pass);
        }
    }

    if (withAlpha) storeResampled(targetAlpha, target.data());
    // The uniform values were set before the passes. Storing the computed colours would lose that
    // uniformity wherever alpha 0 forced them to 0.
    if (coloursUniform) return;
    storeResampled(targetColour.red, target.data() + targetPlane);
    storeResampled(targetColour.green, target.data() + 2 * targetPlane);
    storeResampled(targetColour.blue, target.data() + 3 * targetPlane);
}

}  // namespace JQ
