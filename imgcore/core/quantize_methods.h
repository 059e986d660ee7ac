#pragma once
// How each reduction method fills a palette record once the image (for the octree) has been
// seen. The reserve: with transparentPixels > 0 one entry is kept free and the background is
// appended after the palette as the transparent index.
#include "imgcore/core/color_reduce.h"
#include "imgcore/core/octree.h"

// Colours the octree may make for the record: colours (2..256), one less with a reserve.
int octreeLeavesFor(const QuantizeInfo_t& rec, int colours);

// QUANT_OCTREE: the tree's leaves, then the reserve.
void finishOctree(QuantizeInfo_t& rec, const Octree& tree, RGB32_t background);
// QUANT_WINDOWS: the tree (made for 236 colours) moved up by ten between the 20 static colours.
void finishWindows(QuantizeInfo_t& rec, const Octree& tree, RGB32_t background);
void quantizeWeb(QuantizeInfo_t& rec, RGB32_t background);
void quantizeGrey(QuantizeInfo_t& rec, RGB32_t background);
void quantizeMono(QuantizeInfo_t& rec);
void quantizeKeep(QuantizeInfo_t& rec);

// The colour count the Windows method gives the octree.
inline constexpr int kWindowsOctreeColours = 236;
