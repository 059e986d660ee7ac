#include "filters/third/engines/filter_displace.h"

#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/third/base/common_bilinear_reader.h"

void FilterDisplace::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    const int32_t w = work.right - work.left + 1;
    const int32_t h = work.bottom - work.top + 1;
    prepareMap(w, h);
    sampleWidth = work.right + 1;
    sampleHeight = work.bottom + 1;
    const CommonBilinearReader reader(*this);
    // Kept from pixel to pixel: a sample of four transparent pixels leaves it as it was.
    std::vector<uint16_t> colour(reader.channels(), 0);
    progressBegin(engine, h);
    const auto left = float(work.left), right = float(work.right);
    const auto top = float(work.top), bottom = float(work.bottom);
    for (int32_t y = 0; y < h; ++y) {
        const int64_t rowAt = pixIndex({work.left, work.top + y});
        prepareRow(y);
        for (int32_t x = 0; x < w; ++x) {
            const DisplacePoint p = mapPoint(x, y);
            float sx = left + p.x, sy = top + p.y;
            if (!(sx >= left)) sx = left;  // also a position that is not a number
            if (sx > right) sx = right;
            if (!(sy >= top)) sy = top;
            if (sy > bottom) sy = bottom;
            const uint16_t opacity = reader.sample(sx, sy, colour.data());
            const int64_t at = rowAt + x;
            for (size_t c = 0; c < colour.size(); ++c) dstPlanes[c][at] = colour[c];
            dstOpacity[at] = opacity;
        }
        // The whole row is written: its tiles are marked after it (a periodic preview between
        // rows writes the marked tiles back and clears the marks).
        BoundRect row;
        row.set(work.left, work.top + y, work.right, work.top + y, false);
        markRect(row, true);
        progressStep(engine, 1);
    }
    progressEnd(engine);
}
