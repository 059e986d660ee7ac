/* "CancelInDialog" refuses at the parameters call, as a user's Cancel would. "EndlessInvert"
 * never ends by itself: it keeps asking for the first tile and reporting progress, ignoring the
 * abort callback, so only the host can stop it. Calls are counted per selector. */
#include <string.h>

#include "plugin_kit.h"

static KitPipl dialogPipl, endlessPipl;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[3];
L8BF_EXPORT int32_t lumicraft_test_selector_calls[6];

__attribute__((constructor)) static void cancel_resources(void) {
    kit_pipl_filter(&dialogPipl, "CancelInDialog", "Cancel", "Lumicraft Tests");
    kit_pipl_filter(&endlessPipl, "EndlessInvert", "Endless", "Lumicraft Tests");
    const L8bfResource table[3] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, dialogPipl.bytes, dialogPipl.size},
        {L8BF_RESOURCE_PIPL, 16001, 0, endlessPipl.bytes, endlessPipl.size},
        {0, 0, 0, 0, 0},
    };
    memcpy(lumicraft_8bf_resources, table, sizeof table);
}

static void count(int16_t selector) {
    if (selector >= 0 && selector < 6) lumicraft_test_selector_calls[selector] += 1;
}

L8BF_EXPORT void CancelInDialog(int16_t selector, FilterRecord* r, intptr_t* data,
                                int16_t* result) {
    (void)r;
    (void)data;
    count(selector);
    *result = selector == L8BF_SELECTOR_PARAMETERS ? L8BF_ERR_USER_CANCELED : L8BF_NO_ERR;
}

L8BF_EXPORT void EndlessInvert(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    count(selector);
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) {
        *data = 0;
        kit_tile_rects(r, 0, 0, kit_colour_planes(r) - 1);
    } else if (selector == L8BF_SELECTOR_CONTINUE) {
        uint8_t* out = (uint8_t*)r->outData;
        if (out) out[0] = (uint8_t)(255 - out[0]);
        *data += 1;
        r->progressProc((int32_t)(*data % 100), 100);
        kit_tile_rects(r, 0, 0, kit_colour_planes(r) - 1);
    }
}
