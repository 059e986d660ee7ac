// Fuzz target of the filter factory: the first byte picks the format level (0-2) and whether the
// archive tells its length, the rest is a run of archived filters. Every filter read either
// comes back or raises JQ::Err; a filter that comes back rebuilds, and a rebuilt one
// rebuilds to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/filter/filter_factory.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

std::vector<uint8_t> filterArchiveBytes(JQ::Pinsel::Filter& f, int32_t level) {
    JQ::BuffArc arc(256, 256);
    arc.formatLevel = level;
    f.write(arc);
    return {arc.bytes().begin(), arc.bytes().end()};
}

void filterArchiveReadAll(JQ::ARCBase& arc, int32_t level) {
    for (int i = 0; i < 64; ++i) {
        std::unique_ptr<JQ::Pinsel::Filter> f;
        try {
            f = JQ::Pinsel::createFilterFromArchive(arc);
        } catch (JQ::Err) {
            return;
        }
        if (!f) continue;
        // In-line extension data read from the input is written into the skipped chunk, so
        // the form settles after one rebuild.
        auto once = JQ::Pinsel::rebuildFilter(*f, level);
        if (!once) std::abort();
        auto again = JQ::Pinsel::rebuildFilter(*once, level);
        if (!again || filterArchiveBytes(*again, level) != filterArchiveBytes(*once, level))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // FilterReplace's colour sources are bitmaps: their records need the program's services.
    static const bool services = [] {
        JQ::installTreeServices();
        JQ::installStorageServices();
        return true;
    }();
    (void)services;
    if (size < 1) return 0;
    const int32_t level = data[0] % 3;
    const bool hidden = (data[0] & 0x80) != 0;
    JQ::MemArc inner(static_cast<const void*>(data + 1), static_cast<int32_t>(size - 1));
    inner.formatLevel = level;
    if (hidden) {
        fuzz::HiddenLengthArc arc(inner);
        arc.formatLevel = level;
        filterArchiveReadAll(arc, level);
    } else {
        filterArchiveReadAll(inner, level);
    }
    return 0;
}
