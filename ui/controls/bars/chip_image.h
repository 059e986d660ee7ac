#pragma once
// Tool-chip faces cut from the program's chip sheet (resource 857): 8 columns of 34 x 34 faces
// chosen by the label colour, the normal look in row 0 and the pressed one in row 1.

#include <memory>

#include "tools/params/color_value.h"

namespace JQ {
class FBitmap;
}

inline constexpr int kChipSide = 34;

// The sheet column of a label colour: the column whose colour matches the 16-bit red, green
// and blue exactly, else 0.
int chipColumnOf(JQ::ColorSpec colour);

// A new 34 x 34 8-bit RGB bitmap of the face (owned by the caller); null when the chip sheet
// cannot be loaded.
std::unique_ptr<JQ::FBitmap> makeChipImage(JQ::ColorSpec colour, bool pressed);
