#pragma once
// The size slider of the blind and mesh dialogs: positions 0..100 for sizes 4..200, finer at
// small sizes (0..75 for 4..30). The two directions do not invert each other exactly: a typed
// size may move the slider to a position whose own size is one step away.

#include <cstdint>

int32_t sliderToSize(int32_t position);
int32_t sizeToSlider(int32_t size);
