/* A test module that crashes while it is being loaded (a constructor writing through a null
 * pointer): a scan must list nothing for it and go on. Uses only the plug-in interface header. */
#include "lumicraft_8bf.h"

static const char loadCrashPipl[] = "\x01\x00";

L8BF_EXPORT const L8bfResource lumicraft_8bf_resources[] = {
    {L8BF_RESOURCE_PIPL, 16000, 0, loadCrashPipl, 2},
    {0, 0, 0, 0, 0},
};

__attribute__((constructor)) static void loadCrashOnLoad(void) {
    volatile intptr_t nowhere = 0;
    *(volatile int*)nowhere = 1;
}
