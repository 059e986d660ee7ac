// engine_probe pen-presets IN [startup=1] [out=OUT]: reads a pen preset file into six empty lists
// (the replace form) and prints each list: its kind, top row, current index and count, then each
// element's kind and diameter. startup=1 reads IN as the user's file at start-up, falling back to
// the factory DefPenBrush.dat beside the program. out= writes the lists back. Exit 0 read (or,
// with startup=1, either file), 1 usage or an out file that cannot be written, 2 not read.
#include "tests/tools/engine_probe/pen_presets_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tools/params/presets/pen_presets.h"

namespace engine_probe {

namespace {

int penPresetsUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe pen-presets: %s\n"
                 "usage: engine_probe pen-presets IN [startup=1] [out=OUT]\n",
                 why);
    return exitUsage;
}

void penPresetsPrint(JQ::PenPresetLists& lists) {
    int list = 1;
    for (JQ::ArrayBrushParaBase* l : lists.lists()) {
        std::printf("list %d kind %d top %d current %d count %d\n", list++, l->kind(), l->topRow(),
                    l->current(), l->count());
        for (int32_t i = 0; i < l->count(); ++i)
            std::printf("  %d: kind %d diameter %d\n", i, l->at(i)->kind, l->at(i)->diameter());
    }
}

}  // namespace

int penPresetsCommand(int argc, char** argv) {
    if (argc < 1) return penPresetsUsage("a pen preset file is needed");
    bool startup = false;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "startup=1") == 0)
            startup = true;
        else if (std::strcmp(argv[i], "startup=0") == 0)
            startup = false;
        else if (std::strncmp(argv[i], "out=", 4) == 0)
            out = argv[i] + 4;
        else
            return penPresetsUsage((std::string("unknown option ") + argv[i]).c_str());
    }
    JQ::installTreeServices();
    JQ::installStorageServices();
    JQ::installArchiveServices();
    JQ::PenPresetLists lists;
    bool read = false;
    if (startup) {
        read = JQ::loadStartupPenPresets(lists, argv[0], LUMICRAFT_DEF_PEN_BRUSH);
        std::printf("from %s\n", read ? "file" : "defaults");
    } else {
        read = JQ::loadPenPresetsReplace(lists, argv[0]);
        std::printf("read %s\n", read ? "ok" : "failed");
    }
    penPresetsPrint(lists);
    if (out && !JQ::savePenPresets(lists, out)) {
        std::fprintf(stderr, "engine_probe pen-presets: cannot write %s\n", out);
        return exitUsage;
    }
    return read || startup ? exitOk : exitEngineError;
}

}  // namespace engine_probe
