#pragma once
// Conversion of whole 64 x 64 tiles between RGB and CMYK and through the RGB-to-RGB cell tables.
// Uniform inputs cost one lookup and give uniform outputs; otherwise every pixel goes through the
// per-pixel lookup of the conversion depth (cmykMethod). Output tiles may not be input tiles.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// A per-pixel RGB-to-RGB lookup in a cell table (cmm::matchRgb16 or cmm::matchRgb16Fine).
using RgbPixelLookup = void (*)(const uint8_t* grid, uint16_t* r, uint16_t* g, uint16_t* b);

void rgbToCmykTiles(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b, PixBlk16& c,
                    PixBlk16& m, PixBlk16& y, PixBlk16& k);
void cmykToRgbTiles(const PixBlk16& c, const PixBlk16& m, const PixBlk16& y, const PixBlk16& k,
                    PixBlk16& r, PixBlk16& g, PixBlk16& b);

// In place through a cell table and its per-pixel lookup.
void transformRGBTiles(const uint8_t* grid, RgbPixelLookup lookup, PixBlk16& r, PixBlk16& g,
                       PixBlk16& b);
// The display's colour matching (table 5, coarse).
void matchDisplayTiles(PixBlk16& r, PixBlk16& g, PixBlk16& b);
// The drawing table (7): coarse for 8-bit bitmaps, fine for 16-bit ones.
void matchDrawTiles8(PixBlk16& r, PixBlk16& g, PixBlk16& b);
void matchDrawTiles16(PixBlk16& r, PixBlk16& g, PixBlk16& b);
inline void proofTiles8(PixBlk16& r, PixBlk16& g, PixBlk16& b) {
    matchDrawTiles8(r, g, b);
}
inline void proofTiles16(PixBlk16& r, PixBlk16& g, PixBlk16& b) {
    matchDrawTiles16(r, g, b);
}

// CMYK simulation of displayed tiles, in place: 0 and -1 nothing, 1 the preview table, 2 the
// colour without black ink, 3 .. 6 the C, M, Y or K plate as grey (full ink dark).
void cmykPreviewTiles(PixBlk16& r, PixBlk16& g, PixBlk16& b, int32_t kind);
inline void applyDisplayTransform(PixBlk16& r, PixBlk16& g, PixBlk16& b, int32_t kind) {
    cmykPreviewTiles(r, g, b, kind);
}

// 65535 where the colour lies inside the CMYK gamut, 0 elsewhere; uniform when all agree.
void gamutMaskTile(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b, PixBlk16& mask);
inline void buildInGamutMask(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b,
                             PixBlk16& mask) {
    gamutMaskTile(r, g, b, mask);
}

// out[0 .. 4095]: each sample's cell (bits 12 to 15); out[4096 .. 8191]: its fraction (8 to 11).
void gridSplitRow(uint8_t* out, const uint16_t* samples);

}  // namespace JQ
