#pragma once
// The bubble's specular power s^e for many pixels at once. The plain form multiplies 1 by s up to
// e times and stops as soon as the product falls below 1e-8; this one steps every lane through
// the same multiplications together, in vectors of four floats, and gives the same bits.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kBubblePowerLanes = 16;
using BubblePowerLanes = std::array<float, kBubblePowerLanes>;

// p[l] = s[l]^e for every lane, each lane stopping on its own once its product falls below 1e-8.
void bubblePowerLanes(const BubblePowerLanes& s, int32_t e, BubblePowerLanes& p);
