#pragma once
// Blends of two neighbouring 16-bit pixels at a fraction k / 16 (k 0..15): one function per
// fraction so the weights are constants in the inner loops. Rows blend planar source rows into an
// interleaved row (alpha first); columns blend interleaved pixels into one planar target pixel.

#include <array>
#include <cstdint>

namespace JQ {

// target: interleaved row; source: the alpha plane (alpha forms) or the red plane (plain forms);
// the colour planes follow one plane stride apart; the neighbour lies neighbour samples further.
using RowBlendFn = void (*)(uint16_t* target, const uint16_t* source, int32_t planeStride,
                            int32_t neighbour, int32_t count);

// Where the horizontal pass stands: an interleaved source pixel (its neighbour four samples on)
// and the target pixel in the target's alpha plane, colour planes planeStride apart.
struct ColumnPassState {
    const uint16_t* source = nullptr;
    uint16_t* target = nullptr;
    int32_t planeStride = 0;
};
using ColumnBlendFn = void (*)(ColumnPassState& pass);

extern const std::array<RowBlendFn, 16> interpolateRowsAlpha;
extern const std::array<RowBlendFn, 16> interpolateRowsPlain;
extern const std::array<ColumnBlendFn, 16> interpolateColumnAlpha;
extern const std::array<ColumnBlendFn, 16> interpolateColumnPlain;

// Without smoothing: copies of the current pixel (copyRowsAlpha zeroes colours under alpha 0;
// copyColumnAlpha copies all four samples as they are).
void copyRowsAlpha(uint16_t* target, const uint16_t* source, int32_t planeStride, int32_t neighbour,
                   int32_t count);
void copyRowsPlain(uint16_t* target, const uint16_t* source, int32_t planeStride, int32_t neighbour,
                   int32_t count);
void copyColumnAlpha(ColumnPassState& pass);
void copyColumnPlain(ColumnPassState& pass);

}  // namespace JQ
