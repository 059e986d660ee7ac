#pragma once
// Colour-range selection (33505): the dialog's 56-byte block to an engine action. The kinds
// 9 to 11 select by brightness, every other kind by a colour: the spot colour (0), a fixed hue
// (2 to 7) or, for the list's separators (1, 8), white on one channel.

#include <array>
#include <cstdint>
#include <memory>

#include "ui/view/commands/view_command_table.h"

class ColorAreaToSelectionParams;
class DocImageState;
namespace JQ {
class FColorValue;
}
namespace JQ::Pinsel {
class Aid;
}

// The fixed hues of kinds 2 to 7 ("赤色系" ... "マゼンタ系"), 16-bit RGB, opaque.
inline constexpr std::array<std::array<uint16_t, 3>, 6> kColorRangeHues = {{
    {0xFFFF, 0, 0},
    {0xFFFF, 0xFFFF, 0},
    {0, 0xFFFF, 0},
    {0, 0xFFFF, 0xFFFF},
    {0, 0, 0xFFFF},
    {0xFFFF, 0, 0xFFFF},
}};

// (t + 1) x 65535 / 201: 0 gives 326, 200 gives 65535.
uint16_t colorRangeTolerance(int32_t tolerance);
// The dialog's mode (0 new, 1 add, 2 subtract) as the engine's combine mode (3, 2, 1).
int32_t colorRangeCombine(int32_t mode);
// The colour a colour kind selects by.
JQ::FColorValue colorRangeColour(const ColorAreaToSelectionParams& params);
// The action the block asks for (the caller runs it).
std::unique_ptr<JQ::Pinsel::Aid> makeColorRangeAid(DocImageState* state,
                                                   const ColorAreaToSelectionParams& params);

int colorRangeWorker(CZudView& view, const ViewWorkerCall& call);
