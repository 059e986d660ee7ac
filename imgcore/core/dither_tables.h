#pragma once
// Lookup tables of the dithers: the nearest palette entry of every 15-bit colour, and the
// index of every grey value on a uniform grey ramp.
#include <cstdint>
#include <vector>

#include "imgcore/core/pixel_types.h"

// 5-bit channel value widened to 8 bits: v x 8, plus 7 from 16 up.
inline int widen5(int v) {
    return v * 8 + (v >= 16 ? 7 : 0);
}

// Table cell of a colour: (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3).
inline int colourCell(int red, int green, int blue) {
    return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

// The palette the nearest-colour search runs over: `count` entries of `entries`, the entry at
// the transparent index (when above 0) replaced by the one before it so that no colour maps
// to it. Answers false when there is nothing to search (count 0).
bool searchPalette(const RGB32_t* entries, int count, int transparentIndex, RGB32_t* out);

// Index of the entry nearest (r, g, b): smallest squared distance, lowest index on ties.
int nearestIndex(const RGB32_t* palette, int count, int r, int g, int b);

// Fills 32768 bytes: cell -> nearest index of the search palette. A record without entries
// leaves every cell 0.
void buildNearestTable(const RGB32_t* entries, int count, int transparentIndex, uint8_t* table);

// table[v] = trunc(0.5 + v (d - 1) / 255) with d = count, less one with a transparent index,
// at least 2.
void buildGreyIndexTable(int count, int transparentIndex, uint8_t* table);
