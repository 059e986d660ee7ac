/* A filter list without "name" or "catg". */
#include "plugin_kit.h"

static KitPipl nameless;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[2];

__attribute__((constructor)) static void nameless_resources(void) {
    kit_pipl_filter(&nameless, "NamelessPass", 0, 0);
    const KitPipl* const lists[] = {&nameless};
    kit_pipl_table(lumicraft_8bf_resources, lists, 1);
}

L8BF_EXPORT void NamelessPass(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) kit_empty_rects(r);
}
