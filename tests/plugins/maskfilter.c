/* "MaskToColour" writes the host's selection mask into every colour plane; "LayerMaskInvert"
 * filters the layer mask plane only (inverted); "LayerMaskInvertFails" does the same and then
 * fails at finish. */
#include <string.h>

#include "plugin_kit.h"

/* Three filters that work on the whole filterRect in one continue call and then empty the
   rectangles to end the run. MaskToColour asks for output and mask but no input, and copies the
   mask into the pixels. LayerMaskInvert asks for a single plane, the last, as both input and
   output. LayerMaskInvertFails delegates to it and changes the result at finish, when the output
   has already been written. */
static KitPipl maskPipl, layerMaskPipl, failingPipl;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[4];

__attribute__((constructor)) static void mask_resources(void) {
    kit_pipl_filter(&maskPipl, "MaskToColour", "Mask To Colour", "Lumicraft Tests");
    kit_pipl_filter(&layerMaskPipl, "LayerMaskInvert", "Layer Mask Invert", "Lumicraft Tests");
    /* One table serves both layer mask lists. kit_pipl_cases() copies the values into the list's
       own bytes, so a local array is enough. */
    L8bfFilterCaseInfo cases[7];
    for (int i = 0; i < 7; ++i) {
        cases[i].inputHandling = 1;
        cases[i].outputHandling = 1;
        cases[i].flags1 = 0x04;
        cases[i].flags2 = 0;
    }
    kit_pipl_cases(&layerMaskPipl, cases);
    kit_pipl_filter(&failingPipl, "LayerMaskInvertFails", "Layer Mask Fails", "Lumicraft Tests");
    kit_pipl_cases(&failingPipl, cases);
    const L8bfResource table[4] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, maskPipl.bytes, maskPipl.size},
        {L8BF_RESOURCE_PIPL, 16001, 0, layerMaskPipl.bytes, layerMaskPipl.size},
        {L8BF_RESOURCE_PIPL, 16002, 0, failingPipl.bytes, failingPipl.size},
        {0, 0, 0, 0, 0},
    };
    memcpy(lumicraft_8bf_resources, table, sizeof table);
}

L8BF_EXPORT void MaskToColour(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) {
        *data = 0;
        kit_empty_rects(r);
        r->outRect = r->filterRect;
        /* The mask is requested over the same rectangle as the output, so one x and y address both
           buffers. */
        r->maskRect = r->filterRect;
        r->outLoPlane = 0;
        r->outHiPlane = kit_colour_planes(r) - 1;
    } else if (selector == L8BF_SELECTOR_CONTINUE) {
        const uint8_t* mask = (const uint8_t*)r->maskData;
        uint8_t* out = (uint8_t*)r->outData;
        const int32_t height = r->outRect.bottom - r->outRect.top;
        const int32_t width = r->outRect.right - r->outRect.left;
        /* The null tests sit in the loop condition: without a mask or an output buffer no row
           runs, yet the rectangles are still emptied below. The innermost loop covers
           outColumnBytes bytes, so a mask value of 200 is repeated in each byte of its pixel. */
        for (int32_t y = 0; mask && out && y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                for (int32_t p = 0; p < r->outColumnBytes; ++p)
                    out[y * r->outRowBytes + x * r->outColumnBytes + p] =
                        mask[y * r->maskRowBytes + x];
        kit_empty_rects(r);
    }
}

L8BF_EXPORT void LayerMaskInvert(int16_t selector, FilterRecord* r, intptr_t* data,
                                 int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    /* Planes count from 0: with five planes and one layer mask, the mask is plane 4. */
    const int32_t last = r->planes - 1;
    if (selector == L8BF_SELECTOR_START) {
        /* Refused before the rectangles are touched; without exactly one layer mask the last plane
           would be something else. */
        if (r->inLayerMasks != 1) {
            *result = L8BF_ERR_PARAM;
            return;
        }
        r->inRect = r->filterRect;
        r->outRect = r->filterRect;
        /* A single plane in each direction, which is why the loop at continue adds x alone to the
           row offset. */
        r->inLoPlane = r->inHiPlane = last;
        r->outLoPlane = r->outHiPlane = last;
    } else if (selector == L8BF_SELECTOR_CONTINUE) {
        const uint8_t* in = (const uint8_t*)r->inData;
        uint8_t* out = (uint8_t*)r->outData;
        const int32_t height = r->outRect.bottom - r->outRect.top;
        const int32_t width = r->outRect.right - r->outRect.left;
        for (int32_t y = 0; in && out && y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                out[y * r->outRowBytes + x] = (uint8_t)(255 - in[y * r->inRowBytes + x]);
        kit_empty_rects(r);
    }
}

L8BF_EXPORT void LayerMaskInvertFails(int16_t selector, FilterRecord* r, intptr_t* data,
                                      int16_t* result) {
    LayerMaskInvert(selector, r, data, result);
    /* Overrides the answer at finish alone; a refusal at start passes through unchanged. */
    if (selector == L8BF_SELECTOR_FINISH) *result = L8BF_ERR_FAILED;
}
