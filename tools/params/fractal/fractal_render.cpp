/*
 * Colours a square as wide as the longer document side, pixel by pixel in step with the walk kept
 * in params, and hands each finished row to a new layer. The caller's params are overwritten, and
 * a zero count or an empty colour function gives black.
 */
#include "tools/params/fractal/fractal_render.h"

#include <algorithm>
#include <vector>

namespace JQ {

FractalPicture renderFull(FractalParams& params, const FractalSettings& settings,
                          int32_t documentWidth, int32_t documentHeight,
                          const FractalColorOfPoint& colorOfPoint,
                          const std::function<void()>& rowDone) {
    const int32_t side = std::max({documentWidth, documentHeight, 1});
    FractalPicture out;
    out.layer = std::make_unique<FBitmapRGB>(side, side, 0, 16, true);
    // beginRender works from these four values, so they are set before it; a block of 1 gives each
    // pixel its own count.
    params.width = params.height = side;
    params.size = side;
    params.blockSize = 1;
    params.beginRender(settings);
    std::vector<uint16_t> red(side), green(side), blue(side), opaque(side, 0xFFFF);
    uint16_t* rows[3] = {red.data(), green.data(), blue.data()};
    for (int32_t r = 0; r < side; ++r) {
        for (int32_t i = 0; i < side; ++i) {
            int32_t n = 0;
            if (params.rowsLeft != 0) {
                n = params.iterateKind();
                params.advanceBlock();
            }
            const std::array<uint16_t, 3> c =
                n == 0 || !colorOfPoint ? std::array<uint16_t, 3>{0, 0, 0} : colorOfPoint(i, r, n);
            red[i] = c[0];
            green[i] = c[1];
            blue[i] = c[2];
        }
        out.layer->putRowChecked({0, r}, side, rows, false);
        if (out.layer->mask != nullptr) {
            uint16_t* maskRow[1] = {opaque.data()};
            out.layer->mask->putRowChecked({0, r}, side, maskRow, false);
        }
        if (rowDone) rowDone();
    }
    // Half the excess of the longer side hangs over at each end of the shorter one: 300 x 200
    // gives side 300 and offset (0, -50).
    if (documentWidth > documentHeight) {
        out.offset = {0, -(documentWidth - documentHeight) / 2};
    } else {
        out.offset = {-(documentHeight - documentWidth) / 2, 0};
    }
    out.layer->setOffset(out.offset, false);
    return out;
}

}  // namespace JQ
