/*
 * Redraws the area by sampling the source at points displaced by nearby swirls. render() seeds the
 * random series from a counter shared by all instances, so successive runs differ unless the
 * counter is set back. One layout scatters sixteen swirls over the whole area before the first
 * row; the grid layout keeps just two rows of swirls and moves them down as the rows advance, so
 * its rows must be processed in order.
 */
#include "filters/third/engines/filter_winding.h"

#include <algorithm>
#include <cmath>

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"
#include "filters/third/engines/packed_bilinear_source.h"

std::atomic<int32_t> FilterWinding::runCounter_{0};

int32_t FilterWinding::runCounter() {
    return runCounter_.load();
}
void FilterWinding::setRunCounter(int32_t value) {
    runCounter_.store(value);
}

namespace {

// rand mod n, or 0 where n leaves no room (areas under three pixels).
int32_t windingRand(int32_t n) {
    return n > 0 ? runtimeRandom() % n : 0;
}

}  // namespace

void FilterWinding::placeSixteen(int32_t w, int32_t h, int32_t c) {
    const int32_t w3 = w / 3, h3 = h / 3;
    size_t k = 0;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col) {
            CarpetSwirl& s = swirls_[k++];
            // Each swirl roams over two thirds of the width, overlapping its neighbours and
            // reaching past the area: at width 300, column 0 spans -100 to 99 and column 3 spans
            // 200 to 399.
            s.x = windingRand(2 * w3) + col * w3 - w3;
            s.y = windingRand(2 * h3) + row * h3 - h3;
            s.radius = runtimeRandom() % std::max(w, h);
            // Centred on zero, so swirls turn both ways: c = 10 gives -5 to 4.
            s.twist = runtimeRandom() % c - c / 2;
        }
}

// The first n swirls are the grid row above the current pixels, the next n the one below. Row 0
// places both; later calls move the lower one up and draw a new lower one, so the swirls already
// acting do not jump at the cell border.
void FilterWinding::renewGridRow(int32_t row, int32_t n, int32_t c) {
    const auto half = static_cast<int32_t>(gridSize * 0.5);
    const auto radius = static_cast<int32_t>(gridSize * 0.85);
    auto place = [&](CarpetSwirl& s, int32_t k, int32_t top) {
        s.x = runtimeRandom() % half + k * gridSize - half / 2;
        s.y = runtimeRandom() % half + top - half / 2;
        s.radius = radius;
        s.twist = runtimeRandom() % c - c / 2;
    };
    for (int32_t k = 0; k < n; ++k) {
        CarpetSwirl& current = swirls_[static_cast<size_t>(k)];
        CarpetSwirl& next = swirls_[static_cast<size_t>(n + k)];
        if (row == 0)
            place(current, k, 0);
        else
            current = next;
        place(next, k, gridSize + row);
    }
}

void FilterWinding::render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) {
    const int32_t w = std::abs(work.right - work.left) + 1;
    const int32_t h = std::abs(work.bottom - work.top) + 1;
    // The sampler reaches the area's last row and column (the sample points are clamped into
    // the area before).
    sampleWidth = work.right + 1;
    sampleHeight = work.bottom + 1;
    const PackedBilinearSource source(*this);
    // A pixel whose four neighbours are all transparent keeps the colour sampled before it.
    std::vector<uint16_t> colour(static_cast<size_t>(std::max(channelCount, 0)), 0);
    progressBegin(pinsel, h);

    // Two more than the whole cells, because the last, partly filled cell also needs a swirl on
    // its right: width 250 at grid size 100 gives 4, and column 2 reads swirls 2 and 3.
    const int32_t n = layout == windingGridRows ? w / gridSize + 2 : 16;
    swirls_.assign(static_cast<size_t>(2 * n), CarpetSwirl{});
    seedRuntimeRandom(static_cast<uint32_t>(runCounter_.fetch_add(1)));
    // At least 1, since the twist is taken modulo c; with 1, each twist is 0.
    const int32_t c = std::max(static_cast<int32_t>(twistAmplitude), 1);
    if (layout == windingSixteen) placeSixteen(w, h, c);

    std::span<const CarpetSwirl> acting(swirls_.data(), 16);
    for (int32_t y = 0; y < h; ++y) {
        if (layout == windingGridRows && y % gridSize == 0) renewGridRow(y, n, c);
        const int64_t row = pixIndex({work.left, work.top + y});
        for (int32_t x = 0; x < w; ++x) {
            SwirlShift shift;
            if (layout == windingGridRows) {
                const auto col = static_cast<size_t>(x / gridSize);
                // In the grid layout only the swirls at the four corners of the pixel's cell act
                // on it.
                const CarpetSwirl four[4] = {swirls_[col], swirls_[col + 1],
                                             swirls_[static_cast<size_t>(n) + col],
                                             swirls_[static_cast<size_t>(n) + col + 1]};
                shift = swirlShiftAt(four, x, y);
            } else {
                shift = swirlShiftAt(acting, x, y);
            }
            // A shift may point outside the area; the clamp then repeats its border pixels.
            const double sx =
                std::clamp(work.left + x + shift.x, double(work.left), double(work.right));
            const double sy =
                std::clamp(work.top + y + shift.y, double(work.top), double(work.bottom));
            const uint16_t opacity =
                source.sample(static_cast<float>(sx), static_cast<float>(sy), colour);
            for (size_t c = 0; c < colour.size(); ++c) dstPlanes[c][row + x] = colour[c];
            dstOpacity[row + x] = opacity;
        }
        // Marked row by row, as each pixel was written: a periodic preview in progressStep
        // writes the marked tiles back and clears their marks.
        BoundRect written;
        written.set(work.left, work.top + y, work.right, work.top + y, false);
        markRect(written, true);
        progressStep(pinsel, 1);
    }
    progressEnd(pinsel);
}
