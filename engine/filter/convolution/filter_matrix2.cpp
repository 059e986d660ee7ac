/*
 * Sets up the coarse-grid convolution: steps are stored minus one and reported through the grid,
 * and the blur turns its radius into a kernel.
 */
#include "engine/filter/convolution/filter_matrix2.h"

#include "engine/filter/convolution/blur_kernel.h"

namespace JQ::Pinsel {

FilterMatrix2::FilterMatrix2(int32_t stepXMinus1, int32_t stepYMinus1) {
    grid2.stepXMinus1 = stepXMinus1;
    grid2.stepYMinus1 = stepYMinus1;
}

bool FilterMatrix2::begin(DocImageState* doc, Engine& engine) {
    grid2.begin();
    // The plain form builds no uniform shortcut: there is no MMX path on this system.
    uniformShortcut = 0;
    return FilterMatrix::begin(doc, engine);
}

void FilterMatrix2::grid(FilterGrid& g) {
    g.stepX = grid2.stepX();
    g.stepY = grid2.stepY();
    g.extraX = g.stepX > 1 ? 1 : 0;
    g.extraY = g.stepY > 1 ? 1 : 0;
}

// The kernel follows radius and blurCommitMode only when this is called.
void FilterOutFocus3::buildBlurKernel() {
    const BlurKernel k = buildBlurKernelWeights(radius);
    radius = k.radius;
    const int32_t h = k.halfExtent;
    // Mode 1 divides by the weight sum, so the explicit divisor 0 goes unused.
    setKernel(h, h, h, h, blurCommitMode, k.weights, 1, 0);
}

FilterUnsharp::FilterUnsharp(int32_t stepXMinus1, int32_t stepYMinus1)
    : FilterOutFocus3(stepXMinus1, stepYMinus1) {
    grid2.unsharp = true;
}

}  // namespace JQ::Pinsel
