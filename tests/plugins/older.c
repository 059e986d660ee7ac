/* The older description: a "PiMI" category and an "_8BFM" name for the ENTRYPOINT1 export. */
#include "plugin_kit.h"

static const uint8_t olderInfo[] = {0, 0, 'O', 'l', 'd', 'e', 'r', 0};
static const uint8_t olderName[] = {0, 0, 'O', 'l', 'd', ' ', 'P', 'a', 's', 's', 0};

L8BF_EXPORT const L8bfResource lumicraft_8bf_resources[] = {
    {L8BF_RESOURCE_PIMI, 16000, 0, olderInfo, sizeof olderInfo},
    {L8BF_RESOURCE_8BFM, 16000, 0, olderName, sizeof olderName},
    {0, 0, 0, 0, 0},
};

L8BF_EXPORT void ENTRYPOINT1(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) kit_empty_rects(r);
}
