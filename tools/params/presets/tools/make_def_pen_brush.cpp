// Writes the factory pen preset file, DefPenBrush.dat, beside the program at build time.
#include <cstdio>

#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/params/presets/pen_presets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_def_pen_brush OUT\n");
        return 1;
    }
    // The brush records' images are written through the storage services.
    JQ::installTreeServices();
    JQ::installStorageServices();
    JQ::installArchiveServices();
    JQ::PenPresetLists lists;
    JQ::fillFactoryPenPresets(lists);
    if (!JQ::savePenPresets(lists, argv[1])) {
        std::fprintf(stderr, "make_def_pen_brush: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
