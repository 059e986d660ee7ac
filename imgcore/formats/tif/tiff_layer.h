// The file layer under libtiff: POSIX descriptors handed to TIFFClientOpen, with a base
// offset so that TIFF data may start anywhere in its file (the preview of a DOS EPS, a TIFF
// behind a 128-byte header). The base is kept per handle, so handles never disturb each
// other. These functions live in a namespace of their own: libtiff exports the same C names.
// libtiff is opened by the first of them called (tiff_api.h).
#pragma once

#include "imgcore/formats/tif/tiff_api.h"

namespace TIFF_LAYER {

// Opens `name`; for reads the TIFF header is looked for at byte 0, then at byte 128.
TIFF* TIFFOpen(const char* name, const char* mode);
// Opens `name` whose TIFF data starts at byte `offset` (also for writing).
TIFF* TIFFOpenEx(const char* name, const char* mode, long offset);
// Wraps an open descriptor whose TIFF data starts at `base`; the handle owns it from here
// on (closed with the handle, or at once when libtiff refuses the file). A "u" second or
// third in the mode keeps the file from being memory-mapped.
TIFF* TIFFFdOpen(int fd, const char* name, const char* mode, long base = 0);

// The handle's base offset (0 for handles this layer did not make).
long baseOffsetOf(TIFF* tif);
// True when libtiff reads the handle's file through a memory mapping.
bool isMapped(TIFF* tif);
// errno of the handle's last failed write (0: none); cleared by reading it.
int takeWriteErrno(TIFF* tif);

}  // namespace TIFF_LAYER
