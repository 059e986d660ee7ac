// Fuzz target of the dialog-data file reader: entry counts and lengths come from the file and
// are checked against what remains. What a whole file gave writes and reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/env/dialog_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DialogDataList list;
    std::span<const uint8_t> bytes(data, size);
    if (list.readDialogPositions(bytes)) {
        DialogDataList again;
        if (!again.readDialogPositions(list.fileBytes()) || again.fileBytes() != list.fileBytes())
            std::abort();
    }
    restoreDialogPos(list, 128, 200, 100, 1920, 1080);
    return 0;
}
