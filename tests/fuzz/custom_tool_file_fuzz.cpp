// Fuzz target of the custom tool file reader: counts and block sizes come from the file and are
// checked against what remains and their limits. Whatever a whole file gave writes bytes that
// read back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/custom/custom_tool_file.h"

namespace {

bool customToolFuzzServices() {
    JQ::installTreeServices();
    JQ::installStorageServices();
    JQ::installArchiveServices();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = customToolFuzzServices();
    (void)ready;
    CustomToolList tools;
    std::vector<CustomToolPanelRecord> panels;
    if (!readCustomToolBytes(std::span<const uint8_t>(data, size), tools, panels)) return 0;
    const std::vector<uint8_t> written = customToolFileBytes(tools, panels);
    CustomToolList again;
    std::vector<CustomToolPanelRecord> againPanels;
    if (!readCustomToolBytes(written, again, againPanels) ||
        customToolFileBytes(again, againPanels) != written)
        std::abort();
    return 0;
}
