#include "app/io/library_handlers.h"

#include "imgcore/core/jqw32lib.h"

bool ensureImageLibrary() {
    // Null names leave the ones the program's start gave; a start of its own (a probe, a test
    // without the program) gives the same names.
    static const bool started = JQW32LIB::appTitle()[0] != 0
                                    ? JQW32LIB::Init(nullptr, nullptr, JQW32LIB::INTERFACE_VERSION)
                                    : JQW32LIB::Init(kImageLibraryAppName, kImageLibraryAppTitle,
                                                     JQW32LIB::INTERFACE_VERSION);
    if (!started) return false;
    if (!ImageLIB::defaultOpenFileDLGOPT || !ImageLIB::defaultSaveFileDLGOPT) {
        FBitmapFileIO record;
        NativeHandlerList handlers(record);
        ImageLIB::initFileDLGOPT(handlers.list, true);
    }
    return true;
}
