/*
 * Forwards a matrix filter's settings to its kernel and reads the margins back from it, so the
 * declared margins follow the kernel in force.
 */
#include "engine/filter/convolution/filter_matrix.h"

namespace JQ::Pinsel {

int32_t FilterMatrix::setKernel(int32_t top, int32_t bottom, int32_t left, int32_t right,
                                int32_t commit, std::span<const int16_t> weights,
                                int32_t divisorMode, int32_t divisor) {
    const int32_t h =
        kernel.setKernel(top, bottom, left, right, commit, weights, divisorMode, divisor);
    // A rejected kernel leaves the filter's commit mode unchanged.
    if (h != 0) commitMode = commit;
    return h;
}

void FilterMatrix::margins(FilterMargins& m) {
    m = FilterMargins{kernel.top(),       kernel.bottom(), kernel.left(), kernel.right(), 1,
                      kernel.commitMode()};
}

}  // namespace JQ::Pinsel
