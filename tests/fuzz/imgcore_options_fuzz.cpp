// Fuzz target of Imgcore's options file (Imgcore.dat, BatchFile.dat: an open and a save blob):
// whatever the file holds, the reader hands back a sound blob of each kind, merged into the
// factory defaults or replaced by them, that every accessor can walk. The seeds are files the
// library itself wrote: the factory defaults, remembered choices and a batch selection blob.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imgcore/core/dlgopt.h"
#include "imgcore_fuzz_common.h"

namespace {

void walk(const ImageLIB::FileDLGOPT& held, int kind) {
    const ImageLIB::DLGOPT* o = held.blob();
    if (!o || !ImageLIB::DLGOPT::wellFormed(o, held.size()) || o->kind() != kind) std::abort();
    if (std::strlen(o->pathName()) >= sizeof o->folder) std::abort();
    for (int i = 0; i < o->typeNum(); ++i) {
        if (!o->fextName(i) || !o->typeName(i)) std::abort();
        o->dlgInfo(i);
    }
    o->verifyName("picture.jpg", true);
    o->verifyName("picture", false);
    o->dlgInfo("png");
    o->typeIndx();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The factory defaults of the built-in formats, as the program sets them up at start.
    static const bool ready = [] {
        ImageLIB::initFileDLGOPT(ImageLIB::FileIO{}, true);
        return true;
    }();
    (void)ready;
    FuzzFile file(data, size);
    if (!file.ok()) return 0;
    ImageLIB::FileDLGOPT open, save;
    ImageLIB::readFileDLGOPT(file.path(), &open, &save);
    walk(open, 0);
    walk(save, 1);
    return 0;
}
