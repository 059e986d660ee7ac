/*
 * Resolves libtiff's functions at run time, so callers reach them through a table of pointers. The
 * first call of libtiff() runs bindTiff(), which opens the library and looks up one symbol for
 * each table member. The finished table then stays in a function static, and later calls only hand
 * out a reference to it.
 */
#include "imgcore/formats/tif/tiff_api.h"

#include "imgcore/formats/common/format_library.h"

namespace {

// The macro uses one token both as member and as quoted symbol name, so a pointer cannot land in
// another function's slot.
TiffApi bindTiff() {
    const FormatLibrary lib(IMGCORE_TIFF_SONAME);
    TiffApi t{};
// Each member is bound to the function of its own name.
#define IMGCORE_BIND(name) lib.bind(t.name, #name)
    IMGCORE_BIND(TIFFClientOpen);
    IMGCORE_BIND(TIFFClientdata);
    IMGCORE_BIND(TIFFClose);
    IMGCORE_BIND(TIFFComputeStrip);
    IMGCORE_BIND(TIFFComputeTile);
    IMGCORE_BIND(TIFFErrorExt);
    IMGCORE_BIND(TIFFFileno);
    IMGCORE_BIND(TIFFFlush);
    IMGCORE_BIND(TIFFGetCloseProc);
    IMGCORE_BIND(TIFFGetFieldDefaulted);
    IMGCORE_BIND(TIFFIsTiled);
    IMGCORE_BIND(TIFFNumberOfStrips);
    IMGCORE_BIND(TIFFNumberOfTiles);
    IMGCORE_BIND(TIFFReadBufferSetup);
    IMGCORE_BIND(TIFFReadEncodedStrip);
    IMGCORE_BIND(TIFFReadEncodedTile);
    IMGCORE_BIND(TIFFReadScanline);
    IMGCORE_BIND(TIFFScanlineSize);
    IMGCORE_BIND(TIFFSetErrorHandler);
    IMGCORE_BIND(TIFFSetFileno);
    IMGCORE_BIND(TIFFSetWarningHandler);
    IMGCORE_BIND(TIFFStripSize);
    IMGCORE_BIND(TIFFTileSize);
    IMGCORE_BIND(TIFFVGetField);
    IMGCORE_BIND(TIFFVGetFieldDefaulted);
    IMGCORE_BIND(TIFFVSetField);
    IMGCORE_BIND(TIFFWriteBufferSetup);
    IMGCORE_BIND(TIFFWriteEncodedStrip);
    IMGCORE_BIND(TIFFWriteEncodedTile);
    IMGCORE_BIND(TIFFWriteScanline);
#undef IMGCORE_BIND
    return t;
}

}  // namespace

const TiffApi& libtiff() {
    static const TiffApi api = bindTiff();  // a throw leaves it to be tried again
    return api;
}
