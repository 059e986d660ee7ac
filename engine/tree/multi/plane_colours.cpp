/*
 * Keeps one constant display colour per RGB and CMYK plane and fills a node with matching planes,
 * each coloured before it goes into its slot.
 */
#include "engine/tree/multi/plane_colours.h"

#include <array>

#include "engine/tree/multi/fbitmap_mlt.h"

namespace JQ {

const FColorValue& rgbPlaneColour(int32_t i) {
    static const std::array<FColorValue, kRgbPlanes> table{
        FColorValue(FColor16(0xFFFF, 0, 0, 0xFFFF)),
        FColorValue(FColor16(0, 0xFFFF, 0, 0xFFFF)),
        FColorValue(FColor16(0, 0, 0xFFFF, 0xFFFF)),
    };
    // The index is unchecked, so i must lie in 0 .. 2.
    return table[static_cast<size_t>(i)];
}

const FColorValue& cmykPlaneColour(int32_t i) {
    static const std::array<FColorValue, kCmykPlanes> table{
        FColorValue(FCmyk16(0xFFFF, 0, 0, 0, 0xFFFF)),
        FColorValue(FCmyk16(0, 0xFFFF, 0, 0, 0xFFFF)),
        FColorValue(FCmyk16(0, 0, 0xFFFF, 0, 0xFFFF)),
        FColorValue(FCmyk16(0, 0, 0, 0xFFFF, 0xFFFF)),
    };
    return table[static_cast<size_t>(i)];
}

void appendColourPlanes(FBitmapMLT& node, int32_t model, int32_t bits) {
    // Any model other than CMYK gets the three RGB planes.
    const bool cmyk = model == FColorValue::modelCmyk;
    const int32_t n = cmyk ? kCmykPlanes : kRgbPlanes;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = node.appendPlane(true);
        FBitmap* p = FBitmap::createPlane(node.width, node.height, node.tag, bits, nullptr);
        // The slot already exists, so a refused plane leaves it null and later colours keep their
        // positions.
        if (!p) continue;
        p->setColorValue(cmyk ? cmykPlaneColour(i) : rgbPlaneColour(i));
        node.setPlane(index, p, true);
    }
}

}  // namespace JQ
