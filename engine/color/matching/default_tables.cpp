/*
 * Samples the plain conversion rules at the grid nodes, so the tables hold usable values with no
 * profile loaded. One pass over the RGB nodes fills the four RGB grids and the RGB to CMYK grid
 * together; a second pass over the CMYK nodes fills the way back.
 */
#include "engine/color/matching/default_tables.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/values/fcolor_convert.h"

namespace JQ {

namespace {

// Grid point n stands for the 16-bit value n * 4096 (the last point for 65535).
uint16_t pointValue(int32_t n) {
    // Without the limit the last point, 16 * 4096 = 65536, would wrap to 0.
    return static_cast<uint16_t>(std::min(n * 4096, 65535));
}

uint8_t toByte(uint16_t v) {
    // Rounds to the nearest byte: 4096 gives 16 and 65535 gives 255.
    return static_cast<uint8_t>((v + 128u) / 257u);
}

}  // namespace

void fillDefaultColorMatchTables(ColorMatchTables& tables) {
    tables.sizeTables();
    int32_t n = 0;
    for (int32_t i = 0; i <= 16; ++i)
        for (int32_t j = 0; j <= 16; ++j)
            for (int32_t k = 0; k <= 16; ++k, ++n) {
                // Red varies fastest, so node n is (i * 17 + j) * 17 + k.
                const uint16_t rgb[3] = {pointValue(k), pointValue(j), pointValue(i)};
                for (AlignedBuffer* grid : {&tables.rgbRoundTrip, &tables.monitorGrid,
                                            &tables.scannerGrid, &tables.printerGrid})
                    for (int32_t ch = 0; ch < 3; ++ch) grid->data()[n * 3 + ch] = toByte(rgb[ch]);
                uint16_t cmyk[4];
                plainRgbToCmyk16(rgb[0], rgb[1], rgb[2], cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
                for (int32_t ch = 0; ch < 4; ++ch)
                    tables.rgbToCmyk.data()[n * 4 + ch] = toByte(cmyk[ch]);
            }
    // Cleared explicitly because sizeTables leaves a table already of the right size untouched.
    std::memset(tables.gamutError.data(), 0, tables.gamutError.bytes());
    n = 0;
    for (int32_t k = 0; k <= 16; ++k)
        for (int32_t y = 0; y <= 16; ++y)
            for (int32_t m = 0; m <= 16; ++m)
                for (int32_t c = 0; c <= 16; ++c, ++n) {
                    uint16_t rgb[3];
                    plainCmykToRgb16(pointValue(c), pointValue(m), pointValue(y), pointValue(k),
                                     rgb[0], rgb[1], rgb[2]);
                    for (int32_t ch = 0; ch < 3; ++ch)
                        tables.cmykToRgb.data()[n * 3 + ch] = toByte(rgb[ch]);
                }
}

}  // namespace JQ
