// Fuzz target of the native compound-file readers over libgsf from memory: the full read with a
// record (summary, image stream, information block, texts) and the preview read. Every input
// either reads or gives nothing; a record read keeps the tree's size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/native/native_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    FBitmapFileIO record;
    std::unique_ptr<JQ::FBitmap> tree = readNativeMemory(bytes, &record, false);
    if (tree && (record.info.width != tree->width || record.info.height != tree->height))
        std::abort();
    readNativeMemory(bytes, nullptr, true);
    return 0;
}
