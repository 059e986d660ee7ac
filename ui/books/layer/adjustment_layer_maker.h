#pragma once
// New adjustment layers as the layer book makes them: a filter layer holding one point filter
// with its defaults, and a plane 0 of full coverage named with the kind's four-letter code, which
// the adjustment editors read to know the kind.

#include <cstdint>
#include <memory>

#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

// Kinds in the menu's order: 0 "nega", 1 "tone", 2 "colb", 3 "brco", 4 "repl", 5 "hls1",
// 6 "hlsa", 7 "mono"; -1 for any other code.
int32_t adjustmentKindOf(const char* code);
// Null for a kind outside 0..7 or a plane that could not be made; bits 16 or 8.
std::unique_ptr<JQ::FBitmapFilterPixBlk> makeAdjustmentLayer(int32_t kind, int32_t width,
                                                             int32_t height, int32_t bits);
