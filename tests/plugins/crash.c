/* Writes through a null pointer at the first continue call: only ever run in the isolating
 * runner, where it must end the run as a plug-in error and leave the host alive. */
#include <string.h>

#include "plugin_kit.h"

static KitPipl crash;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[2];

__attribute__((constructor)) static void crash_resources(void) {
    kit_pipl_filter(&crash, "CrashAtContinue", "Crash", "Lumicraft Tests");
    const L8bfResource table[2] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, crash.bytes, crash.size},
        {0, 0, 0, 0, 0},
    };
    memcpy(lumicraft_8bf_resources, table, sizeof table);
}

L8BF_EXPORT void CrashAtContinue(int16_t selector, FilterRecord* r, intptr_t* data,
                                 int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) kit_tile_rects(r, 0, 0, 0);
    if (selector == L8BF_SELECTOR_CONTINUE) {
        volatile uint8_t* volatile nowhere = 0;
        *nowhere = 1;
    }
}
