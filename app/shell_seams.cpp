/*
 * Holds the single table of shell callbacks and runs the engine's installers once per process.
 */
#include "app/shell_seams.h"

#include <mutex>

#include "app/env/heap_policy.h"
#include "engine/display/cache/cache_selection2.h"
#include "engine/display/resource_images.h"
#include "engine/display/zoom/zoom_resize.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

ShellSeams& shellSeams() {
    static ShellSeams seams;
    return seams;
}

void ensureEngineServices() {
    static std::once_flag once;
    // Concurrent callers wait until the installers have finished; if one throws, the next call
    // runs the list again.
    std::call_once(once, [] {
        keepFreedTileMemory();
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installResourceImages();
        JQ::installSelectionCaches();
        JQ::installZoomResize();
    });
}
