#pragma once
// 256-bin histograms of a bitmap inside a selection (bin = sample / 256).

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Colour kinds of the histogram; 0 stands for the kind of the bitmap's own channel layout.
enum HistogramKind : int32_t {
    histogramOwnKind = 0,
    histogramGrey = 1,   // the plane's samples
    histogramRGB = 2,    // grey (76 R + 151 G + 29 B) >> 8; per channel R, G, B
    histogramCMYK = 3,   // the sum of the channels, without black's bin 0
    histogramOther = 4,  // the sum of the channels
};

// counters: 256 for the combined histogram, then 256 per channel with perChannel. A pixel
// counts where every visible mask of the list and the opacity plane are non-zero. pixelCount
// counts pixels (kinds 1, 2) or pixels x channels. False when nothing was counted (or on the
// library's error), with the counters cleared.
bool computeHistogram(FBitmap& bitmap, uint32_t* counters, int32_t& histogramCount,
                      int32_t& pixelCount, bool perChannel, const Array<FBitmap*>* masks,
                      FBitmap::Progress* progress, int32_t kind);

}  // namespace JQ
