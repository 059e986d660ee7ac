/*
 * Evaluates a gradation at each pixel of a square as wide as the longer target side, buffers one
 * row of colours at a time and writes it to a new bitmap together with a fully opaque span.
 */
#include "tools/params/gradation/gradation_render.h"

#include <algorithm>
#include <vector>

namespace JQ {

GradationSquare renderGradationSquare(ToolGradation& gradation, int32_t targetWidth,
                                      int32_t targetHeight, const std::function<void()>& rowDone) {
    const int32_t side = std::max({targetWidth, targetHeight, 1});
    GradationSquare out;
    out.bitmap = std::make_unique<FBitmapRGB>(side, side, 0, 8, true);
    out.bitmap->newOpeque(0, 8);
    // colorAt scales by these sizes, so they are set before the first pixel; they stay changed
    // after the call.
    gradation.width = side;
    gradation.height = side;
    std::vector<uint16_t> red(side), green(side), blue(side), opaque(side, 0xFFFF);
    uint16_t* rows[3] = {red.data(), green.data(), blue.data()};
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const GradationRgb c = gradation.colorAt(x, y);
            red[x] = c[0];
            green[x] = c[1];
            blue[x] = c[2];
        }
        out.bitmap->putRowChecked({0, y}, side, rows, false);
        out.bitmap->putSpan16({0, y}, side, opaque.data(), false);
        if (rowDone) rowDone();
    }
    // A 300 x 200 target gives side 300 and offset (0, -50).
    out.offset = {(targetWidth - side) / 2, (targetHeight - side) / 2};
    out.bitmap->setOffset(out.offset, false);
    return out;
}

}  // namespace JQ
