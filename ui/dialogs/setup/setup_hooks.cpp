/*
 * Holds the shared hook set and answers the memory size, preferring the hook. If the system cannot
 * tell, the answer is 0.
 */
#include "ui/dialogs/setup/setup_hooks.h"

#include <unistd.h>

SetupHooks& setupHooks() {
    static SetupHooks hooks;
    return hooks;
}

int64_t setupTotalMemoryBytes() {
    if (setupHooks().totalMemory) return setupHooks().totalMemory();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return int64_t(pages) * int64_t(pageSize);
}
