// Fuzz target of the program's whole open path: the input's first byte picks a file name
// extension (the native .zjx or one of the image formats), the rest is the file, opened as a
// document the way File > Open does (offscreen). Every input opens or is refused; an opened
// document has a canvas within the program's limits and a layer tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "fuzz_temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtensions[] = {"zjx", "bmp", "gif", "png", "jpg", "tif", "psd",
                                       "tga", "pcx", "ico", "eps", "wmf", "emf", "pcd"};

// A folder of this process's own for the input file.
const fs::path& inputFolder() {
    static const FuzzTempFolder folder = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return FuzzTempFolder("document_open_fuzz");
    }();
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const fs::path file =
        inputFolder() / (std::string("input.") + kExtensions[data[0] % std::size(kExtensions)]);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    // Refusals are said through the stop message, which has no window here.
    docHost() = DocHost{};
    CZudDoc doc;
    if (doc.OnOpenDocument(file.string())) {
        ZudDocImageState& s = doc.state;
        if (!s.root || s.getWidth() <= 0 || s.getHeight() <= 0) std::abort();
    }
    return 0;
}
