#pragma once
// The sizes and spacings a text along a path may hold: what the program's text dialogs can set.
// The path text dialog sets sizes of 1 to 500 and spacings of -500 to 500; the text tool sizes up
// to 2000 pixels with spacings up to 200 % of the size. A value read from a file or made by a
// scaling transform is kept within them, so fonts stay of a size that outlines quickly and every
// width of the layout fits its integer.

#include <cstdint>

namespace JQ::FStroke {

inline constexpr float kSmallestTextSize = 1.0f;
inline constexpr float kLargestTextSize = 2000.0f;
inline constexpr float kNarrowestTextSpacing = -500.0f;
inline constexpr float kWidestTextSpacing = 2.0f * kLargestTextSize;

// The nearest value within the limits; not-a-number gives the smallest size and no spacing.
float textSizeWithinLimits(float size);
float textSpacingWithinLimits(float spacing);

}  // namespace JQ::FStroke
