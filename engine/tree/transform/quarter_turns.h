#pragma once
// Exact quarter turns of a bitmap into a new one, whole tiles at a time.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// A new bitmap turned clockwise by turns quarter turns (taken modulo 4; 0 is a copy with the
// same offset), or null for a bitmap without pixels. The sample at (x, y) goes to
// (h - 1 - y, x) for one turn. A tile whose opacity is uniformly 0 stays 0 in every channel.
std::unique_ptr<FBitmap> createRotated90(FBitmap& bitmap, int32_t turns, bool withOpacity);

}  // namespace JQ
