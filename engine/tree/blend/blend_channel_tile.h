#pragma once
// The per-channel compose modes (codes 0 to 10) over whole 64 x 64 tiles.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// out receives upper blended over lower by mode. Mode 1 makes out a copy of upper (its block
// shared, its dirty byte taken); two uniform operands give a uniform out (dirty 0); otherwise
// out gets samples of its own (dirty 1). Mode 0 and codes outside 0..10 leave out as it is:
// callers pass a copy of lower, so the result is then the lower tile. out may be lower itself.
void blendChannelTile(PixBlk16& out, const PixBlk16& lower, const PixBlk16& upper, int32_t mode);

// With the MMX and integer-SSE paths enabled, modes 2 to 4 first try blendChannelShortcut and
// otherwise run the integer-SSE row kernels (multiplyRows16, multiplyInverseRows16,
// screenRows16), whose arithmetic differs from the plain forms in the low bits. The MMX forms
// are not built: every other mode and flag state takes the plain forms.
//
// Settles out from one uniform operand of 0 or 65535 alone, for modes 2 to 8 (the upper operand
// looked at first): true when it did. A copy shares the operand's block and takes its dirty byte.
bool blendChannelShortcut(int32_t mode, PixBlk16& out, const PixBlk16& lower,
                          const PixBlk16& upper);

// The sample loop of blendChannelTile for modes 2 to 10: out[i] = mode of upper[i] over
// lower[i] for 4096 samples (out may be either input). Other modes copy lower.
void blendChannelSamples(uint16_t* out, const uint16_t* lower, const uint16_t* upper, int32_t mode);

}  // namespace JQ
