#pragma once
// The palette entry that holds a colour exactly. When every pixel of a picture is one of the
// palette's colours (a GIF opened and saved again), the dithers give each pixel its own entry:
// the 15-bit nearest-colour table may send a colour to a neighbour sharing its cell, and the
// error that follows would move the pixels around it.
#include <cstdint>
#include <vector>

#include "imgcore/core/pixel_types.h"

class ExactPalette {
  public:
    // The first `count` entries; the transparent entry (when above 0) is left out, as it is
    // left out of the nearest-colour search. The lowest index wins for a repeated colour.
    void build(const RGB32_t* entries, int count, int transparentIndex);
    // The entry of exactly this colour, -1 when there is none.
    int indexOf(int red, int green, int blue) const;

  private:
    std::vector<uint32_t> keys_;  // colour << 8 | index, sorted
};
