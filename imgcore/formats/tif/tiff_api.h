// libtiff's entry points, opened on the first TIFF read or write (FormatLibrary). Every call
// into libtiff goes through this table: tiffio.h is included for its types and tags only.
#pragma once

#include <tiffio.h>

struct TiffApi {
    decltype(&::TIFFClientOpen) TIFFClientOpen;
    decltype(&::TIFFClientdata) TIFFClientdata;
    decltype(&::TIFFClose) TIFFClose;
    decltype(&::TIFFComputeStrip) TIFFComputeStrip;
    decltype(&::TIFFComputeTile) TIFFComputeTile;
    decltype(&::TIFFErrorExt) TIFFErrorExt;
    decltype(&::TIFFFileno) TIFFFileno;
    decltype(&::TIFFFlush) TIFFFlush;
    decltype(&::TIFFGetCloseProc) TIFFGetCloseProc;
    decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted;
    decltype(&::TIFFIsTiled) TIFFIsTiled;
    decltype(&::TIFFNumberOfStrips) TIFFNumberOfStrips;
    decltype(&::TIFFNumberOfTiles) TIFFNumberOfTiles;
    decltype(&::TIFFReadBufferSetup) TIFFReadBufferSetup;
    decltype(&::TIFFReadEncodedStrip) TIFFReadEncodedStrip;
    decltype(&::TIFFReadEncodedTile) TIFFReadEncodedTile;
    decltype(&::TIFFReadScanline) TIFFReadScanline;
    decltype(&::TIFFScanlineSize) TIFFScanlineSize;
    decltype(&::TIFFSetErrorHandler) TIFFSetErrorHandler;
    decltype(&::TIFFSetFileno) TIFFSetFileno;
    decltype(&::TIFFSetWarningHandler) TIFFSetWarningHandler;
    decltype(&::TIFFStripSize) TIFFStripSize;
    decltype(&::TIFFTileSize) TIFFTileSize;
    decltype(&::TIFFVGetField) TIFFVGetField;
    decltype(&::TIFFVGetFieldDefaulted) TIFFVGetFieldDefaulted;
    decltype(&::TIFFVSetField) TIFFVSetField;
    decltype(&::TIFFWriteBufferSetup) TIFFWriteBufferSetup;
    decltype(&::TIFFWriteEncodedStrip) TIFFWriteEncodedStrip;
    decltype(&::TIFFWriteEncodedTile) TIFFWriteEncodedTile;
    decltype(&::TIFFWriteScanline) TIFFWriteScanline;
};

// The table, libtiff opened on the first call; raises ImageLIB::Err IXERR_PROGRAM naming the
// library when it cannot be opened (every call, until it can).
const TiffApi& libtiff();
