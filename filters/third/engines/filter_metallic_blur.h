#pragma once
// The integer Gaussian blur of 8-bit rows the metallic engine softens its planes with.

#include <cstdint>
#include <vector>

// The 2r + 1 integer taps of radius r (empty outside 1..100).
std::vector<int32_t> metallicBlurTaps(int32_t radius);

// Blurs rows x width bytes (rows rowBytes apart) in place; outside the picture the rows and
// columns read as 255. Nothing happens for a radius outside 1..100, a null buffer or an empty
// picture. Throws JQ::Err 100001 when its scratch rows cannot be allocated.
void gaussianBlurBytes(uint8_t* buffer, int32_t width, int32_t rows, int32_t rowBytes,
                       int32_t radius);
