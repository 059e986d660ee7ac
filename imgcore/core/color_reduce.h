#pragma once
// The palette record and the colour-reduction stages the transfer engine builds:
// the resizer, the palette builder and the dither. The stages are made through
// these factories so that the engine does not depend on their classes.
#include <memory>

#include "imgcore/core/filter.h"

// Reduction methods.
enum : int {
    QUANT_OCTREE = 1,
    QUANT_WEB = 2,
    QUANT_WINDOWS = 3,
    QUANT_GREY = 4,
    QUANT_MONO = 6,
    QUANT_KEEP = 7,
};

// The palette record a PixInfo_t points at, with the settings of its reduction.
struct QuantizeInfo_t {
    QuantizeInfo_t();
    int count = 0;         // entries in use
    RGB32_t entries[256];  // all 0xFFFFFFFF at first
    int colours = 256;     // colours asked for
    int method = QUANT_OCTREE;
    int dither = 0;             // 0 none, 2 error diffusion
    int greyscale = 0;          // nonzero: the palette is grey
    int keepFlag = 0;           // carried from the method table; nothing reads it
    int transparentPixels = 0;  // > 0 reserves one entry
    int transparentIndex = -1;
    COLOR_t foreground;  // the source's colours, given before the palette is built
    COLOR_t background;
};
inline QuantizeInfo_t::QuantizeInfo_t() {
    for (RGB32_t& e : entries) e = RGB32_t{0xFF, 0xFF, 0xFF, 0xFF};
}

// Resizer: scales the upstream to out's width and height (pass-through when equal).
std::unique_ptr<iFLT> makeResizeFilter(const PixCaps_t& caps, const PixInfo_t& out,
                                       const PixLink_t& upstream, Progress_t& progress);
// Palette builder (JQiFltQuantize): run() fills `record` by `method`.
std::unique_ptr<iFLT> makeQuantizeFilter(const PixCaps_t& caps, const PixInfo_t& out,
                                         const PixLink_t& upstream, Progress_t& progress,
                                         int method, const COLOR_t& background,
                                         QuantizeInfo_t* record);
// The palette builder's octree methods over every pixel of the upstream, when its colours fit:
// false, the record untouched, once one colour too many is read or for the other methods.
bool buildExactPalette(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                       Progress_t& progress, int method, const COLOR_t& background,
                       QuantizeInfo_t* record);
// Dither (JQiFltDither): delivers palette indices (or packed 1-bit rows) for `record`.
std::unique_ptr<iFLT> makeDitherFilter(const PixCaps_t& caps, const PixInfo_t& out,
                                       const PixLink_t& upstream, Progress_t& progress, int mode,
                                       QuantizeInfo_t* record, const COLOR_t& background);
