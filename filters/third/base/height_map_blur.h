#pragma once
// The separable blur of the byte maps of the stone pavement and pastel engines: integer Gaussian
// weights, everything outside the map counting as 255.

#include <cstdint>
#include <span>
#include <vector>

// The 2 r + 1 weights: with sigma = (r + 1) / 3, trunc(weightScale * exp(-k^2 / (2 sigma^2)) +
// 0.001) for |k| <= r - 2, and 0 for the two outermost on each side.
std::vector<int32_t> heightMapKernel(int32_t radius, int32_t weightScale);

// Blurs a width x height map (rows width apart) in place: rows first, then columns, each sum
// divided by the weights' sum (integer division). Nothing happens unless 1 <= radius <= 100,
// 1 <= weightScale <= 1000, the map holds width x height bytes and the weights sum above 0.
void blurHeightMap(std::span<uint8_t> map, int32_t width, int32_t height, int32_t radius,
                   int32_t weightScale);
