/* A filter list without "name" or "catg". */
#include <string.h>

#include "plugin_kit.h"

/* Offers one filter whose property list holds just a kind and an entry, and which empties its
   rectangles at start so that no image data is requested. */
static KitPipl nameless;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[2];

__attribute__((constructor)) static void nameless_resources(void) {
    /* The two nulls make kit_pipl_filter() skip both texts. */
    kit_pipl_filter(&nameless, "NamelessPass", 0, 0);
    const L8bfResource table[2] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, nameless.bytes, nameless.size},
        {0, 0, 0, 0, 0},
    };
    memcpy(lumicraft_8bf_resources, table, sizeof table);
}

L8BF_EXPORT void NamelessPass(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) kit_empty_rects(r);
}
