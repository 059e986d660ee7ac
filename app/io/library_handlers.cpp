#include "app/io/library_handlers.h"

#include "imgcore/core/jqw32lib.h"

bool ensureImageLibrary() {
    static const bool started =
        JQW32LIB::Init("Lumicraft", "Corvane Lumicraft", JQW32LIB::INTERFACE_VERSION);
    if (!started) return false;
    if (!ImageLIB::defaultOpenFileDLGOPT || !ImageLIB::defaultSaveFileDLGOPT) {
        FBitmapFileIO record;
        NativeHandlerList handlers(record);
        ImageLIB::initFileDLGOPT(handlers.list, true);
    }
    return true;
}
