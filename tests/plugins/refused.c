/* Beside one good filter: a list of another plug-in kind, a list naming a missing export, and
 * a list whose property count runs past its bytes. Only the good one is offered. */
#include <string.h>

#include "plugin_kit.h"

static KitPipl otherKind, missingExport, good, overlong;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[5];

__attribute__((constructor)) static void refused_resources(void) {
    kit_pipl_begin(&otherKind);
    kit_pipl_kind(&otherKind, L8BF_CODE('8', 'B', 'F', 'F'));
    kit_pipl_entry(&otherKind, "GoodPass");
    kit_pipl_filter(&missingExport, "NotExported", "Missing", "Lumicraft Tests");
    kit_pipl_filter(&good, "GoodPass", "Good", "Lumicraft Tests");
    kit_pipl_filter(&overlong, "GoodPass", "Overlong", "Lumicraft Tests");
    overlong.bytes[6] = 0xFF; /* count 255 + ...: far more properties than bytes */
    overlong.bytes[9] = 0x7F;
    const L8bfResource table[5] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, otherKind.bytes, otherKind.size},
        {L8BF_RESOURCE_PIPL, 16001, 0, missingExport.bytes, missingExport.size},
        {L8BF_RESOURCE_PIPL, 16002, 0, good.bytes, good.size},
        {L8BF_RESOURCE_PIPL, 16003, 0, overlong.bytes, overlong.size},
        {0, 0, 0, 0, 0},
    };
    memcpy(lumicraft_8bf_resources, table, sizeof table);
}

L8BF_EXPORT void GoodPass(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) kit_empty_rects(r);
}
