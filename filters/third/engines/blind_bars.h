#pragma once
// The blind's bars: how far a window's darkness reaches into its slat, as the shade of each slat
// row, and the spacing of the bars.

#include <cstdint>
#include <vector>

enum BlindBarType : int32_t {
    blindBarsFromTop = 0,  // bars hang from the slat's top edge
    blindBarsCentred = 1,  // bars centred in the slat, shaded at both ends
};

// (100 - smoothing) x slatSize / 100, held to 1..slatSize.
int32_t blindBarStep(int32_t smoothing, int32_t slatSize);

// Darkness in slat rows for a window of brightness y (0..65535).
float blindDarkness(int32_t brightness, int32_t slatSize);

// The shade (0..65535) of each of the slat's rows under a bar of darkness t; -1 leaves the row
// as it is (white).
std::vector<int32_t> blindBarRows(int32_t barType, float darkness, int32_t slatSize);
