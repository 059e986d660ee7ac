/* Inverts the colour planes in 128 x 128 tiles; "PassThrough" asks for nothing after start.
 * "InvertRGB" is the same filter offered for RGB images only. */
#include "plugin_kit.h"

/* Two entries serve three property lists. InvertTiles keeps the number of finished tiles in *data
   and uses it as the index of the next request, so each continue inverts the tile delivered and
   asks for the following one until kit_tile_rects() empties the rectangles. PassThrough empties
   them at once. */
static KitPipl invertPipl, passPipl, rgbPipl;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[4];

__attribute__((constructor)) static void invert_resources(void) {
    kit_pipl_filter(&invertPipl, "InvertTiles", "Invert", "Lumicraft Tests");
    kit_pipl_filter(&passPipl, "PassThrough", "Pass", "Lumicraft Tests");
    kit_pipl_filter(&rgbPipl, "InvertTiles", "Invert RGB", "Lumicraft Tests");
    /* Must follow kit_pipl_filter(), which clears the list before writing to it. */
    kit_pipl_modes(&rgbPipl, L8BF_MODE_RGB);
    const L8bfResource table[4] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, invertPipl.bytes, invertPipl.size},
        {L8BF_RESOURCE_PIPL, 16001, 0, passPipl.bytes, passPipl.size},
        {L8BF_RESOURCE_PIPL, 16002, 0, rgbPipl.bytes, rgbPipl.size},
        {0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 4; ++i) lumicraft_8bf_resources[i] = table[i];
}

static void invert_tile(FilterRecord* r) {
    const uint8_t* in = (const uint8_t*)r->inData;
    uint8_t* out = (uint8_t*)r->outData;
    if (!in || !out) return;
    const int32_t planes = r->outHiPlane - r->outLoPlane + 1;
    const int32_t height = r->outRect.bottom - r->outRect.top;
    const int32_t width = r->outRect.right - r->outRect.left;
    /* Steps between rows and pixels come from the record, separately for each buffer, since the
       strides may differ: with outRowBytes 384 and outColumnBytes 3, plane 1 of pixel (2, 1) is at
       384 + 6 + 1 = 391. */
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t p = 0; p < planes; ++p)
                out[y * r->outRowBytes + x * r->outColumnBytes + p] =
                    (uint8_t)(255 - in[y * r->inRowBytes + x * r->inColumnBytes + p]);
}

L8BF_EXPORT void InvertTiles(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    *result = L8BF_NO_ERR;
    const int32_t hi = kit_colour_planes(r) - 1;
    switch (selector) {
        case L8BF_SELECTOR_START:
            *data = 0;
            kit_tile_rects(r, 0, 0, hi);
            break;
        case L8BF_SELECTOR_CONTINUE:
            invert_tile(r);
            *data += 1;
            /* A 300 x 200 area has 3 x 2 tiles: indexes 0 to 5 request them, and index 6 ends the
               run. */
            kit_tile_rects(r, (int32_t)*data, 0, hi);
            break;
        default:
            break;
    }
}

L8BF_EXPORT void PassThrough(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) kit_empty_rects(r);
}
