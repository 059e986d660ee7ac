// app_probe dialog-data FILE: reads a dialog-data file (Env/DialogPos.dat) as the program does at
// start-up and prints "entries N", then per entry "entry ID X Y LENGTH". A refused header or a
// truncation exits 2 after the complete entries.
#include "tests/tools/app_probe/dialog_data_command.h"

#include <cstdio>
#include <filesystem>

#include "app/env/dialog_data.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "tests/tools/app_probe/app_probe.h"

namespace app_probe {

int dialogDataCommand(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr,
                     "app_probe dialog-data: FILE is needed\n"
                     "usage: app_probe dialog-data FILE\n");
        return exitUsage;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(argv[0], ec)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[0]);
        return exitUsage;
    }
    DialogDataList list;
    const bool whole = list.readDialogPositions(std::filesystem::path(argv[0]));
    std::printf("entries %zu\n", list.entries().size());
    for (const DialogDataEntry& e : list.entries())
        std::printf("entry %d %d %d %zu\n", e.id, e.x, e.y, e.data.size());
    if (!whole) {
        std::fprintf(stderr, "JQ::Err %d: %s: not a whole dialog-data file\n",
                     static_cast<int>(JQ::errMalformed), argv[0]);
        return exitRefused;
    }
    return exitOk;
}

}  // namespace app_probe
