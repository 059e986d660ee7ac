#pragma once
// The zoom engine's geometry: target sizes, the per-axis maps from target pixels to source
// positions in sixteenths, and the choice among the four scaling modes.

#include <cstdint>

namespace JQ {

// One target column (or row): the source pixel it falls in and the position inside, 0..15.
struct ScaleMapEntry {
    int32_t source = 0;
    int32_t frac = 0;
};

// Target pixels along an axis: products a millionth below or ~1e-8 above a whole number count
// as that number, any other fraction rounds up (50 x 1.1 gives 55).
int32_t scaledLength(int32_t sourceLength, double scale);

// Fills total entries: the first targetCount map target pixels to source positions, the rest are
// the sentinel (sourceCount, 0). smooth maps the end pixels corner to corner when enlarging.
void buildScaleMap(ScaleMapEntry* map, int32_t targetCount, int32_t sourceCount, int32_t total,
                   bool smooth);

enum class ZoomMode : int32_t {
    Copy = 0,          // scale exactly 1
    WholeReduce = 1,   // 1 / factor, factor below 16
    WholeEnlarge = 2,  // factor, any whole number
    General = 3,       // everything else, and unequal axes
};

struct ZoomModeChoice {
    ZoomMode mode = ZoomMode::General;
    int32_t factor = 1;
};

ZoomModeChoice chooseZoomMode(double scaleX, double scaleY);

}  // namespace JQ
