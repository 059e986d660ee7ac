// Fuzz target of the flat archives of the earlier product line: the full read with its layout
// conversion and the preview read with its size scan. Every input either reads into a document
// tree or gives nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/native/flat_archive.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/runtime/mem_arc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JQ::MemArc arc(data, static_cast<int32_t>(size));
    FBitmapFileIO record;
    if (readFlatArchive(arc, record, false)) {
        std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
        if (!tree || classifyTree(*tree) != kLayoutDocument) std::abort();
    }
    FBitmapFileIO previewRecord;
    readFlatPreview(std::span<const uint8_t>(data, size), &previewRecord);
    return 0;
}
